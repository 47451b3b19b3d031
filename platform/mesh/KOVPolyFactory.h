// KOVPolyFactory: makes the platform's polyhedral objects; KOVPolyFactoryRetriever hands out the factory.
#pragma once
#include "KOVExport.h"
#include "KOVPolyEditableMesh.h"

class KOV_EXPORT KOVPolyFactory {
 public:
  // A new empty mesh with a count of 1, which the caller releases.
  KOVPolyEditableMesh* CreateEditableMesh() const { return new KOVPolyEditableMesh(); }
};

class KOV_EXPORT KOVPolyFactoryRetriever {
 public:
  // The process's factory; never null.
  static KOVPolyFactory* GetPolyFactory();
};
