// KOVStepImportLayer: per-file table from entity to the layer number of the layer assignment that lists it.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DXSdaiString.h"
#include "KOVExport.h"
#include "KOVTypes.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOV_EXPORT KOVStepImportLayer {
 public:
  // The entity and attribute names the table works with; _to_str holds their SDAI names.
  enum Entity {
    NONE = 0,
    MANIFOLD_SOLID_BREP,
    POINT,
    CURVE,
    SURFACE,
    OPEN_SHELL,
    CLOSED_SHELL,
    PLACEMENT,
    GEOMETRIC_SET,
    SHELL_BASED_SURFACE_MODEL,
    TRIMMED_CURVE,
    RECTANGULAR_TRIMMED_SURFACE,
    PRESENTATION_LAYER_ASSIGNMENT,
    NAME,
    ASSIGNED_ITEMS,
    ELEMENTS,
    SBSM_BOUNDARY,
    BASIS_CURVE,
    BASIS_SURFACE,
  };

  KOVStepImportLayer() = default;
  virtual ~KOVStepImportLayer() = default;

  // 1 when the options ask for no layers (table untouched); 0 after emptying and reading the table.
  std::uint32_t InitializeEntityToLayerMapping(const DXSdaiModel& model);
  int ClearMapping();
  // 10000 for a null instance or one without layer.
  std::uint16_t GetEntityLayer(DXSdaiAppInstance* const& instance) const;
  size_t GetNbPairs() const { return _layers.size(); }

  // The attribute that leads on from an entity (a trimmed item's basis, a set's members); E_FAIL for none.
  static HRESULT GetRelatedEntityEnum(Entity entity, Entity& related);
  // True with the first listed entity the instance is of (subtypes included); false with NONE otherwise.
  static bool IsListedEntity(DXSdaiAppInstance* const& instance, const std::vector<Entity>& list, Entity& found);
  static bool IsSupportedEntity(DXSdaiAppInstance* const& instance, Entity& found);
  static bool IsSupportedSet(DXSdaiAppInstance* const& instance, Entity& found);

  static const std::array<DXSdaiString, 19> _to_str;
  static const std::vector<Entity> _supported_entities;
  static const std::vector<Entity> _supported_entities_sets;
  static const std::map<Entity, Entity> _related_entities;

 private:
  int InspectLayerAssignedItems(DXSdaiAppInstance* const& assignment, std::uint16_t layer);
  HRESULT AddEntityLayerPair(DXSdaiAppInstance* const& instance, std::uint16_t layer, bool overwrite);

  // The kinds an entity type is of, as a supported entity and as a supported set: asked once per type name.
  std::pair<Entity, Entity> KindsOf(DXSdaiAppInstance* instance);

  std::unordered_map<std::uint32_t, std::uint16_t> _layers;
  std::unordered_map<std::string, std::pair<Entity, Entity>> _kinds;
};
