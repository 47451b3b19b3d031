// The groups table of an import and its process-wide publication.
#include "KOVStepImpGroups.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVSdaiRead.h"
#include "KOVStepSdaiReaders.h"

// Records which groups each entity belongs to, so that an instance can be asked for its group
// names. Init gives every group assignment a slot, stores the name of its group there and files
// the slot under the ids of the members, opening sets and models on the way. Queries look up the
// id and turn its slots into names. StaticPtr makes one table reachable everywhere without owning
// it.
KOVStepImpGroups* KOVStepImpGroups::StaticPtr = nullptr;

int KOVStepImpGroups::Init(DXSdaiModel* model) {
  _count = 0;
  _names.clear();
  _slotsOfId.clear();
  _multiLanguageNames.clear();
  // A schema without this entity has no groups; returning here also keeps the definition looked up
  // below from being used when it does not exist.
  if (!KOVSdaiRead::Knows(model, "APPLIED_GROUP_ASSIGNMENT")) return 0;
  DXSdaiAggrInstance* assignments = model->GetEntityDefinition("APPLIED_GROUP_ASSIGNMENT")->GetExtent();
  _count = assignments ? assignments->GetMemberCount() : 0;
  if (_count < 1) return 0;
  // The first multi-language assignment that lists a group decides its name.
  for (DXSdaiAppInstance* assignment : KOVSdaiRead::Extent(model, "MULTI_LANGUAGE_ATTRIBUTE_ASSIGNMENT")) {
    for (DXSdaiAppInstance* item : KOVSdaiRead::Members(assignment, "ITEMS")) {
      // Skipping known ids makes the first assignment win and spares reading the value again.
      if (!item || _multiLanguageNames.count(static_cast<std::uint32_t>(item->GetId()))) continue;
      KOVUnicodeString value;
      ReadAttrStringOfSdaiInstance(assignment, "ATTRIBUTE_VALUE", value);
      _multiLanguageNames.emplace(static_cast<std::uint32_t>(item->GetId()), value);
    }
  }
  _names.resize(static_cast<size_t>(_count));
  for (int slot = 0; slot < _count; ++slot) {
    // Slots count from 0 and aggregate members from 1, so slot 0 is member 1.
    DXSdaiAppInstance* assignment = assignments->GetInstanceMember(slot + 1);
    DXSdaiAppInstance* group = KOVSdaiRead::Instance(assignment, "ASSIGNED_GROUP");
    // The slot remains with an empty name and no members, which keeps slot numbers aligned with
    // the assignments.
    if (!group) continue;
    KOVUnicodeString name;
    ReadAttrStringOfSdaiInstance(group, "NAME", name);
    // The group's own name comes first, then the multi-language one, then a name made from the id:
    // group 57 becomes "Group#57".
    if (name.IsNull()) {
      name = GetMLAA(static_cast<std::uint32_t>(group->GetId()));
      if (name.IsNull()) name = KOVUnicodeString::FromNum(static_cast<int>(group->GetId()), "Group#%d");
    }
    _names[static_cast<size_t>(slot)] = name;
    for (DXSdaiAppInstance* item : KOVSdaiRead::Members(assignment, "ITEMS"))
      if (item) AddElement(slot, item);
  }
  return _count;
}

KOVUnicodeString KOVStepImpGroups::GetMLAA(std::uint32_t groupId) const {
  auto it = _multiLanguageNames.find(groupId);
  return it == _multiLanguageNames.end() ? KOVUnicodeString() : it->second;
}

// Containers are opened one level deep: a set's members answer the group's name, the set itself does not.
void KOVStepImpGroups::AddElement(int slot, DXSdaiAppInstance* instance) {
  if (!instance) return;
  if (instance->IsKindOf("GEOMETRIC_SET") || instance->IsKindOf("GEOMETRIC_CURVE_SET")) {
    AddSubElements(slot, instance, "ELEMENTS");
  } else if (instance->IsKindOf("SHELL_BASED_WIREFRAME_MODEL")) {
    AddSubElements(slot, instance, "SBWM_BOUNDARY");
  } else if (instance->IsKindOf("SHELL_BASED_SURFACE_MODEL")) {
    AddSubElements(slot, instance, "SBSM_BOUNDARY");
  } else if (instance->IsKindOf("EDGE_BASED_WIREFRAME_MODEL")) {
    // The edge sets are only passed through; it is their edges that answer the group's name.
    for (DXSdaiAppInstance* edgeSet : KOVSdaiRead::Members(instance, "EBWM_BOUNDARY")) {
      if (!edgeSet) break;
      AddSubElements(slot, edgeSet, "CES_EDGES");
    }
  } else {
    AddId(slot, instance);
  }
}

void KOVStepImpGroups::AddSubElements(int slot, DXSdaiAppInstance* instance, const char* attributeName) {
  if (!instance || !attributeName) return;
  for (DXSdaiAppInstance* member : KOVSdaiRead::Members(instance, attributeName))
    if (member) AddId(slot, member);
}

void KOVStepImpGroups::AddId(int slot, DXSdaiAppInstance* instance) {
  std::vector<int>& slots = _slotsOfId[static_cast<std::uint32_t>(instance->GetId())];
  // Init fills the slots in ascending order, so comparing with the last entry is enough to avoid
  // duplicates. An id listed twice in slot 3 and once in slot 5 gives 3, 5.
  if (slots.empty() || slots.back() != slot) slots.push_back(slot);
}

int KOVStepImpGroups::GetGroupsNames(KOVListValKOVUnicodeString*& names, DXSdaiAppInstance* instance) const {
  names = new KOVListValKOVUnicodeString();
  if (!instance) return 0;
  auto it = _slotsOfId.find(static_cast<std::uint32_t>(instance->GetId()));
  if (it != _slotsOfId.end())
    for (int slot : it->second) names->Append(_names[static_cast<size_t>(slot)]);
  const int count = names->Size();
  if (count == 0) {
    delete names;
    names = nullptr;
  }
  return count;
}

// The table stays the property of the caller, who must publish null or another table before
// destroying it, as the destructor does not reset the pointer.
void KOVStepImpGroups::SetStaticPtr(KOVStepImpGroups* groups) { StaticPtr = groups; }

int KOVStepImpGroups::StaticGetGroupsNames(KOVListValKOVUnicodeString*& names, DXSdaiAppInstance* instance) {
  if (!StaticPtr) return 0;
  return StaticPtr->GetGroupsNames(names, instance);
}
