// KOVStepImpGroups: the groups of one import (one slot per group assignment), with the ids of their members.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepImpGroups {
 public:
  KOVStepImpGroups() = default;
  ~KOVStepImpGroups() = default;
  KOVStepImpGroups(const KOVStepImpGroups&) = delete;
  KOVStepImpGroups& operator=(const KOVStepImpGroups&) = delete;

  // Answers the number of slots: one per APPLIED_GROUP_ASSIGNMENT of the model.
  int Init(DXSdaiModel* model);
  int GetNbGroups() const { return _count; }

  static void SetStaticPtr(KOVStepImpGroups* groups);
  // 0 with the list untouched when no table is published. Otherwise a new list: for a null instance it is
  // handed out empty with 0; else it holds the name of every slot holding the instance and the answer is
  // their number (the caller owns the list), or it is deleted and null with 0 when there is none.
  static int StaticGetGroupsNames(KOVListValKOVUnicodeString*& names, DXSdaiAppInstance* instance);

  static KOVStepImpGroups* StaticPtr;

 private:
  int GetGroupsNames(KOVListValKOVUnicodeString*& names, DXSdaiAppInstance* instance) const;
  void AddElement(int slot, DXSdaiAppInstance* instance);
  void AddSubElements(int slot, DXSdaiAppInstance* instance, const char* attributeName);
  void AddId(int slot, DXSdaiAppInstance* instance);
  // The first multi-language name given to a group; empty when none.
  KOVUnicodeString GetMLAA(std::uint32_t groupId) const;

  std::vector<KOVUnicodeString> _names;
  int _count = 0;
  // The slots that hold an id, ascending and each once: an element finds its names without scanning the slots.
  std::unordered_map<std::uint32_t, std::vector<int>> _slotsOfId;
  std::unordered_map<std::uint32_t, KOVUnicodeString> _multiLanguageNames;
};
