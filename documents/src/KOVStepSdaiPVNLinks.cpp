// KOVStepSdaiPVN: the maps from annotations to shape aspects, usages and validation properties, and the geometry
// ids a PMI annotates.
#include <unordered_set>

#include "DXSdaiAppInstance.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiPVN.h"

namespace {
bool NameMatches(DXSdaiAppInstance* instance, const char* expected) {
  KOVUnicodeString name;
  return ReadAttrStringOfSdaiInstance(instance, "NAME", name) && name.Compare(expected) != 0;
}

DXSdaiAppInstance* ReadInstance(DXSdaiAppInstance* instance, const char* attribute) {
  DXSdaiAppInstance* value = nullptr;
  return ReadAttrSdaiInstanceOfSdaiInstance(instance, attribute, value) ? value : nullptr;
}
}  // namespace

HRESULT KOVStepSdaiPVN::InitAOToSAMapping() {
  AOToSAMapping.clear();
  std::vector<DXSdaiAppInstance*> associations;
  CreateListWithNameEntity(Model, "DRAUGHTING_MODEL_ITEM_ASSOCIATION", associations);
  for (DXSdaiAppInstance* association : associations) {
    if (NameMatches(association, "PMI representation to presentation link")) continue;
    DXSdaiAppInstance* item = ReadInstance(association, "IDENTIFIED_ITEM");
    DXSdaiAppInstance* definition = ReadInstance(association, "DEFINITION");
    if (item && definition) AOToSAMapping.emplace(item, definition);
  }
  return AOToSAMapping.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepSdaiPVN::InitSAToGISUMapping() {
  SAToGISUMapping.clear();
  std::vector<DXSdaiAppInstance*> usages;
  CreateListWithNameEntity(Model, "GEOMETRIC_ITEM_SPECIFIC_USAGE", usages);
  for (DXSdaiAppInstance* usage : usages)
    if (DXSdaiAppInstance* definition = ReadInstance(usage, "DEFINITION")) SAToGISUMapping.emplace(definition, usage);
  return SAToGISUMapping.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepSdaiPVN::InitSARelationshipMapping() {
  SARelationshipMapping.clear();
  std::vector<DXSdaiAppInstance*> relationships;
  CreateListWithNameEntity(Model, "SHAPE_ASPECT_RELATIONSHIP", relationships);
  for (DXSdaiAppInstance* relationship : relationships) {
    DXSdaiAppInstance* relating = ReadInstance(relationship, "RELATING_SHAPE_ASPECT");
    DXSdaiAppInstance* related = ReadInstance(relationship, "RELATED_SHAPE_ASPECT");
    if (relating && related) SARelationshipMapping.emplace(relating, related);
  }
  return SARelationshipMapping.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepSdaiPVN::InitElemToVPRepMapping() {
  ElemToVPRepMapping.clear();
  std::vector<DXSdaiAppInstance*> properties;
  CreateListWithNameEntity(Model, "PROPERTY_DEFINITION_REPRESENTATION", properties);
  for (DXSdaiAppInstance* property : properties) {
    DXSdaiAppInstance* definition = ReadInstance(property, "DEFINITION");
    DXSdaiAppInstance* representation = ReadInstance(property, "USED_REPRESENTATION");
    if (!definition || !representation || !NameMatches(definition, "pmi validation property")) continue;
    if (DXSdaiAppInstance* element = ReadInstance(definition, "DEFINITION"))
      ElemToVPRepMapping.emplace(element, representation);
  }
  return ElemToVPRepMapping.empty() ? E_FAIL : S_OK;
}

bool KOVStepSdaiPVN::IsCompositeShapeAspect(DXSdaiAppInstance* instance) {
  return instance &&
         (instance->IsKindOf("COMPOSITE_GROUP_SHAPE_ASPECT") || instance->IsKindOf("COMPOSITE_SHAPE_ASPECT"));
}

HRESULT KOVStepSdaiPVN::GetGeometricItemInstanceIds(DXSdaiAppInstance* usage, std::vector<std::uint64_t>& ids) {
  DXSdaiAppInstance* item = ReadInstance(usage, "IDENTIFIED_ITEM");
  if (!item) return E_FAIL;
  const size_t before = ids.size();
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
  GetMappedAppInstanceHList(SAToGISUMapping, aspect, usages);
  for (DXSdaiAppInstance* usage : usages) GetGeometricItemInstanceIds(usage, ids);
  return ids.size() > before ? S_OK : E_FAIL;
}

HRESULT KOVStepSdaiPVN::GetGeometricalLinks(DXSdaiAppInstance* instance, std::vector<std::uint64_t>& ids) {
  ids.clear();
  if (!Model) return E_FAIL;
  std::vector<DXSdaiAppInstance*> stack;
  GetMappedAppInstanceHList(AOToSAMapping, instance, stack);
  // A composite aspect seen again is not opened twice: a cycle of relationships must end.
  std::unordered_set<DXSdaiAppInstance*> opened;
  while (!stack.empty()) {
    DXSdaiAppInstance* aspect = stack.back();
    stack.pop_back();
    if (IsCompositeShapeAspect(aspect)) {
      if (opened.insert(aspect).second) GetMappedAppInstanceHList(SARelationshipMapping, aspect, stack);
    } else {
      GetShapeAspectInstanceIds(aspect, ids);
    }
  }
  return ids.empty() ? E_FAIL : S_OK;
}

int KOVStepSdaiPVN::GetGeometricalLinks(DXSdaiAppInstance* instance, std::vector<int>& ids) {
  std::vector<std::uint64_t> found;
  GetGeometricalLinks(instance, found);
  ids.assign(found.begin(), found.end());
  return static_cast<int>(ids.size());
}
