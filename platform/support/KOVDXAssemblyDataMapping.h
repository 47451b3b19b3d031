// KOVDXAssemblyDataMapping: the host's mapping of assembly objects to the ids it keeps for them, when it keeps one.
#pragma once
#include "KOVExport.h"

class KOV_EXPORT KOVDXAssemblyDataMapping {
 public:
  // Null when the host keeps no mapping: products then give no internal-mapping identifier.
  static KOVDXAssemblyDataMapping* Instance();
  // Makes the mapping when there is none; answers it.
  static KOVDXAssemblyDataMapping* CreateInstance();
  static void DeleteInstance();
};
