// KOVStepImpGroups: the named groups of one import, with the ids of their members.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepImpGroups {
 public:
  KOVStepImpGroups() = default;
  ~KOVStepImpGroups() = default;

  // Answers the number of groups read.
  int Init(DXSdaiModel* model);
  int GetNbGroups() const { return static_cast<int>(_groups.size()); }

  static void SetStaticPtr(KOVStepImpGroups* groups);
  // Names of the groups holding the instance, in a new list the caller owns (see the answer for when).
  static int StaticGetGroupsNames(KOVListValKOVUnicodeString*& names, DXSdaiAppInstance* instance);

  static KOVStepImpGroups* StaticPtr;

 private:
  struct Group {
    KOVUnicodeString name;
    std::unordered_set<std::uint64_t> members;
  };
  std::vector<Group> _groups;
};
