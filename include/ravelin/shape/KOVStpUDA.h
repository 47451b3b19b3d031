// KOVStpUDA: counters of the user-defined attributes delivered for one product definition.
#pragma once
#include <map>
#include <string>
#include <utility>

class KOVStpUDA {
 public:
  // Count per (owner entity type, attribute type).
  std::map<std::pair<std::string, std::string>, int> counts;
};
