// DXSdaiTypeEntry: one entity type of a model (simple, or the partials of a complex instance).
#pragma once
#include <string>
#include <vector>

#include "KOVExport.h"

struct KOV_EXPORT DXSdaiTypeEntry {
  std::string name;                    // the entity, or the partials ascending joined by "+"
  std::vector<std::string> partials;   // file order (one for a simple instance)
  std::vector<int> entities;           // dictionary index per partial, -1 when unknown
  std::vector<std::string> sorted;     // partial names ascending
  bool complex = false;
  bool known = false;                  // every partial is in the dictionary
};
