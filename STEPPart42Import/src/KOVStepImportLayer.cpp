// The layer table of a file: entity id to layer number, 10000 meaning none.
#include "KOVStepImportLayer.h"

#include <cinttypes>
#include <cstdio>
#include <unordered_set>

#include "DXSdaiAppInstance.h"
#include "KOVExchangeErr.h"
#include "KOVStepOptions.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"

const std::array<DXSdaiString, 19> KOVStepImportLayer::_to_str = {
    "--NULL--",      "MANIFOLD_SOLID_BREP",
    "POINT",         "CURVE",
    "SURFACE",       "OPEN_SHELL",
    "CLOSED_SHELL",  "PLACEMENT",
    "GEOMETRIC_SET", "SHELL_BASED_SURFACE_MODEL",
    "TRIMMED_CURVE", "RECTANGULAR_TRIMMED_SURFACE",
    "PRESENTATION_LAYER_ASSIGNMENT", "NAME",
    "ASSIGNED_ITEMS", "ELEMENTS",
    "SBSM_BOUNDARY", "BASIS_CURVE",
    "BASIS_SURFACE"};

// The order decides which type matches first: a trimmed item before the curve or surface it also is.
const std::vector<KOVStepImportLayer::Entity> KOVStepImportLayer::_supported_entities = {
    TRIMMED_CURVE, RECTANGULAR_TRIMMED_SURFACE, MANIFOLD_SOLID_BREP, POINT, CURVE, SURFACE, OPEN_SHELL, CLOSED_SHELL,
    PLACEMENT};

const std::vector<KOVStepImportLayer::Entity> KOVStepImportLayer::_supported_entities_sets = {GEOMETRIC_SET,
                                                                                              SHELL_BASED_SURFACE_MODEL};

const std::map<KOVStepImportLayer::Entity, KOVStepImportLayer::Entity> KOVStepImportLayer::_related_entities = {
    {TRIMMED_CURVE, BASIS_CURVE},
    {RECTANGULAR_TRIMMED_SURFACE, BASIS_SURFACE},
    {GEOMETRIC_SET, ELEMENTS},
    {SHELL_BASED_SURFACE_MODEL, SBSM_BOUNDARY}};

namespace {

const char* Name(KOVStepImportLayer::Entity entity) { return KOVStepImportLayer::_to_str[entity].c_str(); }

// A layer assignment names its layer by number; names of 1000 and more, and names that are no number, give 0.
std::uint16_t LayerOfName(const KOVUnicodeString& name) {
  unsigned int number = 0;
  if (std::sscanf(name.str().c_str(), "%u", &number) != 1) number = 0;
  return static_cast<std::uint16_t>(number < 1000 ? number : 0);
}

}  // namespace

std::uint32_t KOVStepImportLayer::InitializeEntityToLayerMapping(const DXSdaiModel& model) {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  if (options && options->ImportLayers() == 0) return 1;
  ClearMapping();
  _kinds.clear();
  std::vector<DXSdaiAppInstance*> assignments;
  // Reading extents fills the model's caches; the model's content does not change.
  CreateListWithNameEntity(const_cast<DXSdaiModel*>(&model), Name(PRESENTATION_LAYER_ASSIGNMENT), assignments);
  for (DXSdaiAppInstance* assignment : assignments) {
    if (!assignment) continue;
    KOVUnicodeString name;
    ReadAttrStringOfSdaiInstance(assignment, Name(NAME), name);
    InspectLayerAssignedItems(assignment, LayerOfName(name));
  }
  KOVExchangeErr* channel = GetExchangeErr();
  if (channel && channel->GetCurLevel() >= 2) {
    char count[32];
    std::snprintf(count, sizeof count, "%" PRIu64, static_cast<std::uint64_t>(_layers.size()));
    channel->PutText(KOVUnicodeString(std::string("Number of entity <> layer pairs = ") + count));
  }
  return 0;
}

int KOVStepImportLayer::ClearMapping() {
  _layers.clear();
  return 0;
}

std::uint16_t KOVStepImportLayer::GetEntityLayer(DXSdaiAppInstance* const& instance) const {
  if (!instance) return 10000;
  auto it = _layers.find(static_cast<std::uint32_t>(instance->GetId()));
  return it == _layers.end() ? 10000 : it->second;
}

// The items are taken from a stack, pushed in list order so that the last is taken first; the members of a set go on top with a count of them
// still pending, so that a member is known as such when it is taken. A set is opened once per assignment, so
// that a set that holds itself, directly or further down, ends.
int KOVStepImportLayer::InspectLayerAssignedItems(DXSdaiAppInstance* const& assignment, std::uint16_t layer) {
  std::vector<DXSdaiPrimitiveH> stack;
  if (!ReadAttrVectorOfSdaiInstance(assignment, Name(ASSIGNED_ITEMS), stack)) return 0;
  std::unordered_set<const DXSdaiAppInstance*> opened;
  size_t pending = 0;
  while (!stack.empty()) {
    DXSdaiPrimitiveH value = stack.back();
    stack.pop_back();
    const bool setMember = pending > 0;
    if (pending > 0) --pending;
    DXSdaiAppInstance* instance = value.GetInstance();
    if (!instance && value.IsSelect()) instance = value.CrossPrimitive().GetInstance();
    if (!instance) continue;
    const auto [supported, set] = KindsOf(instance);
    Entity entity = supported;
    if (supported != NONE) {
      Entity related = NONE;
      if (GetRelatedEntityEnum(entity, related) == S_OK) {
        DXSdaiAppInstance* basis = nullptr;
        if (!ReadAttrSdaiInstanceOfSdaiInstance(instance, Name(related), basis)) continue;
        instance = basis;
      }
      if (instance) AddEntityLayerPair(instance, layer, !setMember);
    } else if (set != NONE) {
      entity = set;
      Entity related = NONE;
      std::vector<DXSdaiPrimitiveH> members;
      if (!opened.insert(instance).second || GetRelatedEntityEnum(entity, related) != S_OK ||
          !ReadAttrVectorOfSdaiInstance(instance, Name(related), members))
        continue;
      stack.insert(stack.end(), members.begin(), members.end());
      pending += members.size();
    }
  }
  return 0;
}

std::pair<KOVStepImportLayer::Entity, KOVStepImportLayer::Entity> KOVStepImportLayer::KindsOf(
    DXSdaiAppInstance* instance) {
  auto [it, added] = _kinds.try_emplace(instance->GetTypeName());
  if (added) {
    IsSupportedEntity(instance, it->second.first);
    IsSupportedSet(instance, it->second.second);
  }
  return it->second;
}

HRESULT KOVStepImportLayer::AddEntityLayerPair(DXSdaiAppInstance* const& instance, std::uint16_t layer,
                                               bool overwrite) {
  if (!instance) return E_INVALIDARG;
  const std::uint16_t stored = layer < 1000 ? layer : 0;
  auto [it, added] = _layers.try_emplace(static_cast<std::uint32_t>(instance->GetId()), stored);
  if (added) return S_OK;
  if (!overwrite) return S_FALSE;
  it->second = stored;
  return S_OK;
}

HRESULT KOVStepImportLayer::GetRelatedEntityEnum(Entity entity, Entity& related) {
  auto it = _related_entities.find(entity);
  if (it == _related_entities.end()) return E_FAIL;
  related = it->second;
  return S_OK;
}

bool KOVStepImportLayer::IsListedEntity(DXSdaiAppInstance* const& instance, const std::vector<Entity>& list,
                                        Entity& found) {
  found = NONE;
  if (!instance) return false;
  for (Entity entity : list) {
    if (instance->IsKindOf(Name(entity))) {
      found = entity;
      return true;
    }
  }
  return false;
}

bool KOVStepImportLayer::IsSupportedEntity(DXSdaiAppInstance* const& instance, Entity& found) {
  return IsListedEntity(instance, _supported_entities, found);
}

bool KOVStepImportLayer::IsSupportedSet(DXSdaiAppInstance* const& instance, Entity& found) {
  return IsListedEntity(instance, _supported_entities_sets, found);
}
