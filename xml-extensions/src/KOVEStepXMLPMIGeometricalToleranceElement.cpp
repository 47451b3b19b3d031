// KOVEStepXMLPMIGeometricalToleranceElement: a tolerance value and its zones, read once on first use.
#include "KOVEStepXMLPMIGeometricalToleranceElement.h"

#include <algorithm>

#include "KOVStepXMLNode.h"
#include "KOVStepXMLPMIRegistry.h"
#include "KOVStepXMLUniqueNodeId.h"

namespace {
// The value of a child that holds a "ValueComponent" and a Unit of its own.
HRESULT ReadUnitValue(const KOVStepXMLNode* holder, name2_& value) {
  // The unit is looked up on the holder itself, so the tolerance value, the displacement and the
  // projection length may each have a different one.
  const KOVStepXMLNode* unit = holder->GetFirstChildNamed("Unit");
  if (!unit) return E_FAIL;
  return KOVStepXMLPMIRegistry::ReadValueWithUnit(unit, holder->GetAttribute("ValueComponent"), value);
}
}  // namespace

// The setter slot must answer here, since NodeOf and GiveNode reach the node of this object only
// through QueryInterface.
HRESULT KOVEStepXMLPMIGeometricalToleranceElement::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out)) return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIGeometricalToleranceElement, KOVIExchangePMIGeometricalToleranceElem>(
      this, iid, out);
}

// Collects the zones that the registry lists for this tolerance node within its set. No zones is a
// success with empty tables. A failure may leave data half filled, which does no harm because
// Initialize then drops it.
HRESULT KOVEStepXMLPMIGeometricalToleranceElement::ReadZones(const KOVStepXMLNode* node,
                                                             const KOVDXUnicodeString& setId, Data& data) {
  std::vector<KOVStepXMLNode*> zones;
  KOVStepXMLPMIRegistry::GetObjects(setId, KOVDXUnicodeString(GetUniqueNodeId(node)), zones);
  for (const KOVStepXMLNode* zoneNode : zones) {
    if (!zoneNode) return E_FAIL;
    const KOVDXUnicodeString zoneId(GetUniqueNodeId(zoneNode));
    // A zone met twice (its part read through two references) is one zone.
    if (std::find(data.zoneIds.begin(), data.zoneIds.end(), zoneId) != data.zoneIds.end()) continue;
    const KOVStepXMLNode* formType = zoneNode->GetFirstChildNamed("FormType");
    if (!formType) return E_FAIL;
    // The id is known to be new, so this creates the entry. It is entered before the definition is
    // looked at, so that a zone without one is still listed.
    Zone& zone = data.zones[zoneId];
    data.zoneIds.push_back(zoneId);
    zone.formType = formType->GetAttribute("FormType");
    const KOVStepXMLNode* definitionNode = zoneNode->GetFirstChildNamed("ToleranceZoneDefinition");
    // The zone keeps its form type and an empty definition list, for which GetZoneDefinitionList
    // answers S_FALSE.
    if (!definitionNode) continue;
    // Only projected zones can be read; another kind of definition fails the whole element, not
    // just this zone.
    if (definitionNode->GetType().str() != "ProjectedZoneDefinition") return E_FAIL;
    const KOVStepXMLNode* length = definitionNode->GetFirstChildNamed("ProjectionLength");
    if (!length || !length->GetFirstChildNamed("Unit")) return E_FAIL;
    Definition definition;
    definition.id = GetUniqueNodeId(definitionNode);
    if (FAILED(ReadUnitValue(length, definition.projectionLength))) return E_FAIL;
    zone.projected = true;
    // A projected zone without its end names none.
    if (const KOVStepXMLNode* end = definitionNode->GetFirstChildNamed("ProjectionEnd"))
      definition.projectionEnd = KOVIExchangePMIShapeAspect_var(end->cachedObject);
    // Lets FindDefinition go from a definition id back to its zone. This must come before the move
    // on the next line, which may empty definition.id. If two zones carry the same definition id,
    // the later zone replaces the earlier one here.
    data.definitionZones[KOVDXUnicodeString(definition.id)] = zoneId;
    zone.definitions.push_back(std::move(definition));
  }
  return S_OK;
}

// Reads three optional parts, each with its own flag. S_FALSE means that a size is absent and
// still counts as success for Initialize. With a type and a first size but no second,
// hasAreaUnitType and hasFirstSize are true, hasSecondSize is false and the result is S_FALSE.
HRESULT KOVEStepXMLPMIGeometricalToleranceElement::ReadAreaUnit(const KOVStepXMLNode* node, Data& data) {
  if (const KOVStepXMLNode* type = node->GetFirstChildNamed("AreaUnitType")) {
    data.areaUnitType = type->GetAttribute("AreaUnitType");
    data.hasAreaUnitType = true;
  }
  const KOVStepXMLNode* first = node->GetFirstChildNamed("FirstUnitSize");
  // Without a first size the second is not looked for, since it has no unit of its own to be read
  // with.
  if (!first) return S_FALSE;
  const KOVStepXMLNode* unit = first->GetFirstChildNamed("Unit");
  if (!unit) return E_FAIL;
  if (FAILED(KOVStepXMLPMIRegistry::ReadValueWithUnit(unit, first->GetAttribute("ValueComponent"), data.firstSize)))
    return E_FAIL;
  // Set only once the value has been read, so a true flag means that firstSize holds a value from
  // the node.
  data.hasFirstSize = true;
  const KOVStepXMLNode* second = node->GetFirstChildNamed("SecondUnitSize");
  if (!second) return S_FALSE;
  // The second size is given in the first size's unit.
  if (FAILED(KOVStepXMLPMIRegistry::ReadValueWithUnit(unit, second->GetAttribute("ValueComponent"), data.secondSize)))
    return E_FAIL;
  data.hasSecondSize = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::Initialize() {
  if (_state == State::Read) return S_FALSE;
  if (_state == State::Failed) return E_FAIL;
  // Failed is the state until everything has been read, so each early return below leaves it in
  // place, and a call that comes back in during the reading gets E_FAIL. This also covers a
  // missing node: a getter called before GiveNode makes the element fail for good.
  _state = State::Failed;
  KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  const KOVDXUnicodeString setId(node->GetAttribute("SetID"));
  Data data;
  const KOVStepXMLNode* value = node->GetFirstChildNamed("ToleranceValue");
  // The value with its unit is the one part that must be present; zones, modifiers, displacement,
  // area unit and datum systems may all be missing.
  if (!value || FAILED(ReadUnitValue(value, data.value))) return E_FAIL;
  if (FAILED(ReadZones(node, setId, data))) return E_FAIL;
  if (const KOVStepXMLNode* modifiers = node->GetFirstChildNamed("Modifiers")) {
    std::vector<KOVStepXMLNode*> children;
    modifiers->GetChildren("GeometricToleranceModifierEnum", children);
    for (const KOVStepXMLNode* child : children)
      if (child) data.modifiers.push_back(child->GetAttribute("GeometricToleranceModifierEnum"));
  }
  if (const KOVStepXMLNode* displacement = node->GetFirstChildNamed("UnequallyDisposedToleranceZoneDisplacement")) {
    data.hasDisplacement = true;
    // A displacement that is present must be readable. One without a Unit fails the element rather
    // than passing as absent.
    if (FAILED(ReadUnitValue(displacement, data.displacement))) return E_FAIL;
  }
  if (FAILED(ReadAreaUnit(node, data))) return E_FAIL;
  std::vector<KOVStepXMLNode*> systems;
  node->GetChildren("DatumSystem", systems);
  // Node order is kept. A null node is skipped, but a system node adds an entry whatever its
  // cached object answers.
  for (const KOVStepXMLNode* system : systems)
    if (system) data.datumSystems.push_back(KOVIExchangePMIDatumSystem_var(system->cachedObject));
  // A plain pointer that is not owned: GetGeometricalTolerance follows it on each call, so the
  // node must outlive this element.
  _node = node;
  _setId = setId;
  _data = std::move(data);
  _state = State::Read;
  return S_OK;
}

// Goes from definition id to zone id, then to the zone, then searches that zone's definitions. The
// pointer returned leads into _data, which no longer changes once the state is Read. An unknown id
// gives null.
const KOVEStepXMLPMIGeometricalToleranceElement::Definition* KOVEStepXMLPMIGeometricalToleranceElement::FindDefinition(
    const KOVUnicodeString& definition) const {
  auto zoneId = _data.definitionZones.find(KOVDXUnicodeString(definition));
  if (zoneId == _data.definitionZones.end()) return nullptr;
  auto zone = _data.zones.find(zoneId->second);
  if (zone == _data.zones.end()) return nullptr;
  for (const Definition& d : zone->second.definitions)
    if (d.id == definition) return &d;
  return nullptr;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetToleranceValue(bool& has, name2_& value) {
  if (FAILED(Initialize())) return E_FAIL;
  // Always true, because a node without a readable ToleranceValue has already failed in
  // Initialize.
  has = true;
  value = _data.value;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetGeometricalTolerance(
    KOVIExchangePMIGeometricalTolerance_var& tolerance) {
  if (FAILED(Initialize())) return E_FAIL;
  // Looked up on the node rather than held, so that a tolerance and its element do not keep each other alive.
  tolerance = KOVIExchangePMIGeometricalTolerance_var(_node->cachedObject);
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetToleranceZoneList(std::vector<KOVUnicodeString>& zones) {
  if (FAILED(Initialize())) return E_FAIL;
  if (_data.zoneIds.empty()) {
    zones.clear();
    return S_FALSE;
  }
  zones = _data.zoneIds;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetToleranceZoneFormType(const KOVUnicodeString& zone,
                                                                            KOVUnicodeString& formType) {
  if (FAILED(Initialize())) return E_FAIL;
  auto found = _data.zones.find(KOVDXUnicodeString(zone));
  // An unknown zone is an error here and in GetZoneDefinitionList, whereas the projection getters
  // answer S_OK for an unknown definition.
  if (found == _data.zones.end()) return E_FAIL;
  formType = found->second.formType;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetZoneDefinitionList(const KOVUnicodeString& zone,
                                                                         std::vector<KOVUnicodeString>& definitions) {
  if (FAILED(Initialize())) return E_FAIL;
  auto found = _data.zones.find(KOVDXUnicodeString(zone));
  if (found == _data.zones.end()) return E_FAIL;
  // The caller's list is left untouched here, not cleared, so entries from earlier calls stay in
  // it.
  if (found->second.definitions.empty()) return S_FALSE;
  // At most one id is added, since ReadZones stores no more than one definition for a zone.
  for (const Definition& d : found->second.definitions) definitions.push_back(d.id);
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetProjectionEnd(const KOVUnicodeString& definition,
                                                                    KOVIExchangePMIShapeAspect_var& end) {
  if (FAILED(Initialize())) return E_FAIL;
  const Definition* found = FindDefinition(definition);
  // A null end has two meanings that the result does not tell apart: the definition is unknown, or
  // it names no ProjectionEnd.
  end = found ? found->projectionEnd : KOVIExchangePMIShapeAspect_var();
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetProjectionLength(const KOVUnicodeString& definition,
                                                                       name2_& length) {
  if (FAILED(Initialize())) return E_FAIL;
  const Definition* found = FindDefinition(definition);
  // An unknown definition gives a default value with S_OK, so the result code does not show
  // whether the id was found.
  length = found ? found->projectionLength : name2_();
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetSecondProjectionValue(const KOVUnicodeString&, name2_& value) {
  if (FAILED(Initialize())) return E_FAIL;
  value = name2_();
  return S_FALSE;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetToleranceModifierList(std::vector<KOVUnicodeString>& modifiers) {
  if (FAILED(Initialize())) return E_FAIL;
  modifiers = _data.modifiers;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetUnequallyDisposedDisplacement(bool& has, name2_& displacement) {
  if (FAILED(Initialize())) return E_FAIL;
  // When has is false, the displacement handed out is only the default value.
  has = _data.hasDisplacement;
  displacement = _data.displacement;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetAreaUnit(bool& hasFirstSize, bool& hasAreaUnitType,
                                                               name2_& firstSize, KOVUnicodeString& areaUnitType,
                                                               bool& hasSecondSize, name2_& secondSize) {
  if (FAILED(Initialize())) return E_FAIL;
  // The flags tell which outputs came from the node; S_OK is returned even when all three are
  // false.
  hasFirstSize = _data.hasFirstSize;
  hasAreaUnitType = _data.hasAreaUnitType;
  firstSize = _data.firstSize;
  areaUnitType = _data.areaUnitType;
  hasSecondSize = _data.hasSecondSize;
  secondSize = _data.secondSize;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalToleranceElement::GetDatumSystemList(
    std::vector<KOVIExchangePMIDatumSystem_var>& systems) {
  if (FAILED(Initialize())) return E_FAIL;
  systems = _data.datumSystems;
  return S_OK;
}
