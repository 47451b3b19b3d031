// Typed reads of attributes by name and entity lists, forwarded to KOVSdaiRead; reverse maps of one attribute.
#include "KOVStepSdaiReaders.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVSdaiRead.h"

namespace {
// The Parts' names take C strings: a null name reads as nothing.
std::string_view NameOf(const char* name) { return name ? std::string_view(name) : std::string_view(); }

// Calls visit for every instance a value refers to, directly, through a select or inside aggregates.
template <class Visit>
void ForEachReferencedInstance(const DXSdaiPrimitiveH& value, Visit&& visit, int depth = 0) {
  // Bounds the recursion: the outer value is depth 0 and each enclosing aggregate adds one, so
  // values below depth 32 are passed over without an error.
  if (depth > 32) return;
  // Tested before the aggregate case and ends the visit, so the references held by the found
  // instance itself are not followed.
  if (DXSdaiAppInstance* instance = value.CrossPrimitive().GetInstance()) {
    visit(instance);
    return;
  }
  if (DXSdaiAggrInstance* aggregate = value.GetAggregate()) {
    // Members are visited in order, depth first: ((#1,#2),#3) gives #1, #2, #3. An instance listed
    // twice is visited twice, and members that are neither instance nor aggregate are skipped.
    for (const DXSdaiPrimitiveH& member : aggregate->Members()) ForEachReferencedInstance(member, visit, depth + 1);
  }
}
}  // namespace

bool ReadAttrStringOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute, KOVUnicodeString& value) {
  // A null attribute answers false before any read, leaving value untouched.
  return attribute && KOVSdaiRead::String(instance, attribute, value);
}

bool ReadAttrSdaiInstanceOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                        DXSdaiAppInstance*& value) {
  // Read into a local first, so the caller's pointer keeps its old value when no instance is
  // found.
  DXSdaiAppInstance* found = KOVSdaiRead::Instance(instance, NameOf(attribute));
  if (!found) return false;
  value = found;
  return true;
}

// The vector readers take the aggregate as written: an aggregate inside a typed value is not one of them.
bool ReadAttrVectorOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                  std::vector<DXSdaiPrimitiveH>& members) {
  DXSdaiAggrInstance* aggregate = KOVSdaiRead::Value(instance, NameOf(attribute)).GetAggregate();
  // Null means there is no aggregate to read; an aggregate that is present but empty passes this
  // test and answers true with an empty vector.
  if (!aggregate) return false;
  members = aggregate->Members();
  return true;
}

bool ReadAttrVectorOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                  std::vector<DXSdaiAppInstance*>& members) {
  // Same lookup as the overload for primitives; only the conversion of the members differs, and it
  // runs after the null test so that a failed read keeps the caller's vector.
  DXSdaiAggrInstance* aggregate = KOVSdaiRead::Value(instance, NameOf(attribute)).GetAggregate();
  if (!aggregate) return false;
  members = KOVSdaiRead::Members(aggregate);
  return true;
}

bool ReadAttrValueIntOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute, int& value) {
  return attribute && KOVSdaiRead::Integer(instance, attribute, value);
}

bool ReadAttrValueDoubleOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute, double& value) {
  return attribute && KOVSdaiRead::Real(instance, attribute, value);
}

int CreateListWithNameEntity(DXSdaiModel* model, const char* entityName, std::vector<DXSdaiAppInstance*>& instances) {
  // Cleared before the name is tested, so a null name answers 0 with an empty vector and not with
  // earlier content.
  instances.clear();
  if (entityName) instances = KOVSdaiRead::InstancesNamed(model, entityName);
  return static_cast<int>(instances.size());
}

std::unique_ptr<KOVListPtrDXSdaiAppInstance> CreateListWithNameEntity(DXSdaiModel* model, const char* entityName) {
  std::vector<DXSdaiAppInstance*> instances;
  // The third argument selects the vector overload, so both forms give the same instances in the
  // same order.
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
  // Emptied before the lookup, so an entity without instances leaves no keys of an earlier call.
  map.clear();
  std::vector<DXSdaiAppInstance*> instances;
  CreateListWithNameEntity(model, entityName, instances);
  for (DXSdaiAppInstance* instance : instances) {
    // emplace does nothing for a key an unordered_map already holds, but adds to a multimap after
    // the equal keys. If #10 and #11 both refer to #5, the map gives #5 to #10 and the multimap
    // gives #5 to #10 and #11. An instance that names #5 twice enters the multimap twice.
    ForEachReferencedInstance(KOVSdaiRead::Value(instance, NameOf(attribute)),
                              [&](DXSdaiAppInstance* target) { map.emplace(target, instance); });
  }
}
}  // namespace

int BuildAppInstanceMapping(DXSdaiModel* model, const char* entityName, const char* attribute, KOVAppInstanceMap& map) {
  FillMapping(model, entityName, attribute, map);
  // Each key has one entry in this map, so its size is the number of keys.
  return static_cast<int>(map.size());
}

int BuildAppInstanceMapping(DXSdaiModel* model, const char* entityName, const char* attribute,
                            KOVAppInstanceMultiMap& map) {
  FillMapping(model, entityName, attribute, map);
  int keys = 0;
  // Each step jumps past the whole range of one key: three entries under one key and one under
  // another count as 2, where size() would answer 4.
  for (auto it = map.begin(); it != map.end(); it = map.equal_range(it->first).second) ++keys;
  return keys;
}

DXSdaiAppInstance* GetMappedAppInstanceH(const KOVAppInstanceMap& map, const DXSdaiAppInstance* key) {
  auto it = map.find(key);
  // A key that is absent gives null, and the lookup adds no entry.
  return it == map.end() ? nullptr : it->second;
}

int GetMappedAppInstanceHList(const KOVAppInstanceMultiMap& map, const DXSdaiAppInstance* key,
                              std::vector<DXSdaiAppInstance*>& values) {
  auto [begin, end] = map.equal_range(key);
  // The vector is not cleared, so the answer is the growth: with 2 values already there and 3
  // found, it ends with 5 and the answer is 3. An absent key gives an empty range and 0.
  size_t before = values.size();
  for (auto it = begin; it != end; ++it) values.push_back(it->second);
  return static_cast<int>(values.size() - before);
}
