// Typed reads of attributes by name, entity lists and reverse maps, over the SDAI model.
#include "KOVStepSdaiReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"

namespace {
DXSdaiAppInstance* AsInstance(const DXSdaiPrimitiveH& value) {
  if (DXSdaiAppInstance* instance = value.GetInstance()) return instance;
  return value.CrossPrimitive().GetInstance();
}

DXSdaiPrimitiveH Attribute(const DXSdaiAppInstance* instance, const char* attribute) {
  if (!instance || !attribute) return DXSdaiPrimitiveH();
  return instance->GetAttribute(attribute);
}

// Calls visit for every instance a value refers to, directly, through a select or inside aggregates.
template <class Visit>
void ForEachReferencedInstance(const DXSdaiPrimitiveH& value, Visit&& visit, int depth = 0) {
  if (depth > 32) return;
  if (DXSdaiAppInstance* instance = AsInstance(value)) {
    visit(instance);
    return;
  }
  if (DXSdaiAggrInstance* aggregate = value.GetAggregate()) {
    for (const DXSdaiPrimitiveH& member : aggregate->Members()) ForEachReferencedInstance(member, visit, depth + 1);
  }
}
}  // namespace

bool ReadAttrStringOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute, KOVUnicodeString& value) {
  DXSdaiString text;
  if (!Attribute(instance, attribute).CrossPrimitive().GetString(text)) return false;
  value = text.ConvertToUnicode();
  return true;
}

bool ReadAttrSdaiInstanceOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                        DXSdaiAppInstance*& value) {
  DXSdaiAppInstance* found = AsInstance(Attribute(instance, attribute));
  if (!found) return false;
  value = found;
  return true;
}

bool ReadAttrVectorOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                  std::vector<DXSdaiPrimitiveH>& members) {
  DXSdaiAggrInstance* aggregate = Attribute(instance, attribute).GetAggregate();
  if (!aggregate) return false;
  members = aggregate->Members();
  return true;
}

bool ReadAttrVectorOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                  std::vector<DXSdaiAppInstance*>& members) {
  DXSdaiAggrInstance* aggregate = Attribute(instance, attribute).GetAggregate();
  if (!aggregate) return false;
  members.clear();
  members.reserve(aggregate->Members().size());
  for (const DXSdaiPrimitiveH& member : aggregate->Members()) members.push_back(AsInstance(member));
  return true;
}

bool ReadAttrValueIntOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute, int& value) {
  DXSdaiPrimitiveH v = Attribute(instance, attribute).CrossPrimitive();
  if (v.Kind() == DXSdaiValueKind::Integer) {
    std::int64_t wide = 0;
    if (!v.GetInteger(wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
      return false;
    value = static_cast<int>(wide);
    return true;
  }
  double real = 0.0;
  if (v.Kind() != DXSdaiValueKind::Real || !v.GetReal(real)) return false;
  double truncated = std::trunc(real);
  if (!std::isfinite(truncated) || truncated < std::numeric_limits<int>::min() ||
      truncated > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(truncated);
  return true;
}

bool ReadAttrValueDoubleOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute, double& value) {
  double real = 0.0;
  if (!Attribute(instance, attribute).CrossPrimitive().GetReal(real)) return false;
  value = real;
  return true;
}

int CreateListWithNameEntity(DXSdaiModel* model, const char* entityName, std::vector<DXSdaiAppInstance*>& instances) {
  instances.clear();
  if (!model || !entityName) return 0;
  if (DXSdaiEntityDefinition* definition = model->GetEntityDefinition(entityName)) {
    if (DXSdaiAggrInstance* extent = definition->GetExtent()) {
      instances.reserve(extent->Members().size());
      for (const DXSdaiPrimitiveH& member : extent->Members())
        if (DXSdaiAppInstance* instance = member.GetInstance()) instances.push_back(instance);
    }
    return static_cast<int>(instances.size());
  }
  // Entities outside the schema are still in the model under their own type name.
  KOVUnicodeString wanted = KOVUnicodeString(entityName).ToUpper();
  for (size_t i = 0, n = model->GetInstanceCount(); i < n; ++i) {
    DXSdaiAppInstance* instance = model->GetInstance(i);
    if (!instance) continue;
    if (instance->GetTypeName() == wanted.str()) {
      instances.push_back(instance);
      continue;
    }
    if (instance->IsComplex()) {
      std::vector<std::string> partials = instance->GetPartialNames();
      if (std::find(partials.begin(), partials.end(), wanted.str()) != partials.end()) instances.push_back(instance);
    }
  }
  return static_cast<int>(instances.size());
}

std::unique_ptr<KOVListPtrDXSdaiAppInstance> CreateListWithNameEntity(DXSdaiModel* model, const char* entityName) {
  std::vector<DXSdaiAppInstance*> instances;
  CreateListWithNameEntity(model, entityName, instances);
  auto list = std::make_unique<KOVListPtrDXSdaiAppInstance>();
  list->Reserve(static_cast<int>(instances.size()));
  for (DXSdaiAppInstance* instance : instances) list->Append(instance);
  return list;
}

namespace {
// Fills either map in model order: a map keeps the first referring instance, a multimap every one.
template <class Map>
void FillMapping(DXSdaiModel* model, const char* entityName, const char* attribute, Map& map) {
  map.clear();
  std::vector<DXSdaiAppInstance*> instances;
  CreateListWithNameEntity(model, entityName, instances);
  for (DXSdaiAppInstance* instance : instances) {
    ForEachReferencedInstance(Attribute(instance, attribute),
                              [&](DXSdaiAppInstance* target) { map.emplace(target, instance); });
  }
}
}  // namespace

int BuildAppInstanceMapping(DXSdaiModel* model, const char* entityName, const char* attribute, KOVAppInstanceMap& map) {
  FillMapping(model, entityName, attribute, map);
  return static_cast<int>(map.size());
}

int BuildAppInstanceMapping(DXSdaiModel* model, const char* entityName, const char* attribute,
                            KOVAppInstanceMultiMap& map) {
  FillMapping(model, entityName, attribute, map);
  int keys = 0;
  for (auto it = map.begin(); it != map.end(); it = map.equal_range(it->first).second) ++keys;
  return keys;
}

DXSdaiAppInstance* GetMappedAppInstanceH(const KOVAppInstanceMap& map, const DXSdaiAppInstance* key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

int GetMappedAppInstanceHList(const KOVAppInstanceMultiMap& map, const DXSdaiAppInstance* key,
                              std::vector<DXSdaiAppInstance*>& values) {
  auto [begin, end] = map.equal_range(key);
  size_t before = values.size();
  for (auto it = begin; it != end; ++it) values.push_back(it->second);
  return static_cast<int>(values.size() - before);
}
