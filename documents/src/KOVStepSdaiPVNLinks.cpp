// KOVStepSdaiPVN: the geometry ids a PMI annotates, through the model's maps from annotations to shape aspects and
// usages.
#include <unordered_set>

#include "DXSdaiAppInstance.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepSdaiPmiModel.h"

namespace {
// Collects the ids of the geometry that an annotation points to by walking the model's maps:
// annotation to shape aspects, shape aspect to usages, usage to identified items. Composite
// aspects are replaced by their related aspects through an explicit stack, until plain aspects
// remain whose usages can be read. The helpers append to the caller's list, while both
// GetGeometricalLinks overloads start it afresh.
DXSdaiAppInstance* ReadInstance(DXSdaiAppInstance* instance, const char* attribute) {
  DXSdaiAppInstance* value = nullptr;
  return ReadAttrSdaiInstanceOfSdaiInstance(instance, attribute, value) ? value : nullptr;
}
}  // namespace

bool KOVStepSdaiPVN::IsCompositeShapeAspect(DXSdaiAppInstance* instance) {
  return instance &&
         (instance->IsKindOf("COMPOSITE_GROUP_SHAPE_ASPECT") || instance->IsKindOf("COMPOSITE_SHAPE_ASPECT"));
}

HRESULT KOVStepSdaiPVN::GetGeometricItemInstanceIds(DXSdaiAppInstance* usage, std::vector<std::uint64_t>& ids) {
  DXSdaiAppInstance* item = ReadInstance(usage, "IDENTIFIED_ITEM");
  if (!item) return E_FAIL;
  // Success is judged by growth, since the list may already hold ids from earlier usages.
  const size_t before = ids.size();
  // A geometric set contributes the ids of its elements and not its own id.
  if (!item->IsKindOf("GEOMETRIC_SET")) {
    ids.push_back(item->GetId());
  } else {
    for (DXSdaiAppInstance* element : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(item, "ELEMENTS")))
      if (element) ids.push_back(element->GetId());
  }
  return ids.size() > before ? S_OK : E_FAIL;
}

HRESULT KOVStepSdaiPVN::GetShapeAspectInstanceIds(DXSdaiAppInstance* aspect, std::vector<std::uint64_t>& ids) {
  const size_t before = ids.size();
  std::vector<DXSdaiAppInstance*> usages;
  GetMappedAppInstanceHList(Shared().SAToGISU(), aspect, usages);
  // A usage without an item is passed over; the call fails when no usage adds an id.
  for (DXSdaiAppInstance* usage : usages) GetGeometricItemInstanceIds(usage, ids);
  return ids.size() > before ? S_OK : E_FAIL;
}

HRESULT KOVStepSdaiPVN::GetGeometricalLinks(DXSdaiAppInstance* instance, std::vector<std::uint64_t>& ids) {
  ids.clear();
  if (!Model) return E_FAIL;
  const KOVStepSdaiPmiModel& shared = Shared();
  std::vector<DXSdaiAppInstance*> stack;
  GetMappedAppInstanceHList(shared.AOToSA(), instance, stack);
  // A composite aspect seen again is not opened twice: a cycle of relationships must end.
  std::unordered_set<DXSdaiAppInstance*> opened;
  while (!stack.empty()) {
    DXSdaiAppInstance* aspect = stack.back();
    stack.pop_back();
    if (IsCompositeShapeAspect(aspect)) {
      // insert reports false for an aspect already opened, so its relations are not pushed again.
      if (opened.insert(aspect).second) GetMappedAppInstanceHList(shared.SARelationship(), aspect, stack);
    } else {
      GetShapeAspectInstanceIds(aspect, ids);
    }
  }
  return ids.empty() ? E_FAIL : S_OK;
}

int KOVStepSdaiPVN::GetGeometricalLinks(DXSdaiAppInstance* instance, std::vector<int>& ids) {
  std::vector<std::uint64_t> found;
  GetGeometricalLinks(instance, found);
  // The ids are narrowed to int; on failure the list is empty and the count returned is 0.
  ids.assign(found.begin(), found.end());
  return static_cast<int>(ids.size());
}
