// KOVEStepXMLPMI: the common data of a semantic PMI item, read from its node on first use.
#include "KOVEStepXMLPMI.h"

#include <unordered_map>

#include "KOVEStepXMLPMISetter.h"
#include "KOVStepXMLPMIRegistry.h"
#include "KOVStepXMLUniqueNodeId.h"

// Answers the questions common to semantic PMI items from the XML node of the object it extends.
// Each getter first runs Initialize, which copies the attributes, display type and shape aspects
// into members once, so later calls answer from those copies. The context differs: only its id and
// the set id are kept, and the registry resolves them at each call. TypeText is a plain table
// lookup in which several node types may share one text, as AngularLocation and AngularSize both
// give "angular dimension"; an unlisted type gives an empty text, not an error.
KOVUnicodeString KOVEStepXMLPMI::TypeText(const KOVUnicodeString& type) {
  static const std::unordered_map<KOVUnicodeString, KOVUnicodeString> kTexts = {
      {"AngularityTolerance", "Angularity"},
      {"CircularRunoutTolerance", "Circular Runout"},
      {"RoundnessTolerance", "Circularity/Roundness"},
      {"CoaxialityTolerance", "Coaxiality"},
      {"ConcentricityTolerance", "Concentricity"},
      {"CylindricityTolerance", "Cylindricity"},
      {"FlatnessTolerance", "Flatness"},
      {"ParallelismTolerance", "Parallelism"},
      {"PerpendicularityTolerance", "Perpendicularity"},
      {"PositionTolerance", "Position"},
      {"LineProfileTolerance", "Profile of a Line"},
      {"SurfaceProfileTolerance", "Profile of a Surface"},
      {"StraightnessTolerance", "Straightness"},
      {"SymmetryTolerance", "Symmetry"},
      {"TotalRunoutTolerance", "Total Runout"},
      {"LinearDistance", "linear dimension"},
      {"RadialSize", "radial dimension"},
      {"DiameterSize", "diameter dimension"},
      {"AngularLocation", "angular dimension"},
      {"AngularSize", "angular dimension"},
      {"CurvedSize", "curve dimension"},
      {"Datum", "datum"},
      {"TargetCircle", "datum target"},
      {"TargetCircularCurve", "datum target"},
      {"TargetPoint", "datum target"},
      {"TargetRectangle", "datum target"},
      {"TargetStraightLine", "datum target"},
      {"TargetArea", "datum target"},
      {"TargetCurve", "datum target"},
      {"DatumSystem", "datum system"},
      {"StringValue", "semantic text"},
  };
  auto it = kTexts.find(type);
  return it == kTexts.end() ? KOVUnicodeString() : it->second;
}

HRESULT KOVEStepXMLPMI::Initialize() {
  // S_FALSE counts as success, so the FAILED tests in the getters let a repeated call through and
  // stop only on E_FAIL.
  if (_initialised) return S_FALSE;
  KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(GetExtended());
  // The flag is still unset here, so a later call tries again and succeeds once the object has a
  // node.
  if (!node) return E_FAIL;
  _name = node->GetAttribute("Name");
  // The mapped text is kept, not the raw node type; for a type outside the table GetPMIType
  // answers S_OK with an empty text.
  _typeText = TypeText(node->GetType());
  _id = GetUniqueNodeId(node);
  _description = node->GetAttribute("Description");
  _contextId = node->GetAttribute("PMIContext");
  _setId = node->GetAttribute("SetID");
  _shapeAspects.clear();
  // The lookup takes both the set id and the item's own id, so the two must be assigned before
  // this call.
  KOVStepXMLPMIRegistry::GetShapeAspectIds(_setId, _id, _shapeAspects);
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMI::GetPMIName(KOVUnicodeString& name) {
  if (FAILED(Initialize())) return E_FAIL;
  name = _name;
  return S_OK;
}

HRESULT KOVEStepXMLPMI::GetPMIDescription(KOVUnicodeString& description) {
  if (FAILED(Initialize())) return E_FAIL;
  description = _description;
  return S_OK;
}

HRESULT KOVEStepXMLPMI::GetPMIID(KOVUnicodeString& id) {
  if (FAILED(Initialize())) return E_FAIL;
  id = _id;
  return S_OK;
}

HRESULT KOVEStepXMLPMI::GetPMIType(KOVUnicodeString& type) {
  if (FAILED(Initialize())) return E_FAIL;
  type = _typeText;
  return S_OK;
}

HRESULT KOVEStepXMLPMI::GetPMIShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) {
  if (FAILED(Initialize())) return E_FAIL;
  list = _shapeAspects;
  return S_OK;
}

HRESULT KOVEStepXMLPMI::GetPMIContext(KOVUnicodeString& name, KOVUnicodeString& description,
                                      KOVUnicodeString& identifier, KOVUnicodeString& key) {
  if (FAILED(Initialize())) return E_FAIL;
  // The registry's own result goes back to the caller, so this getter can fail even when the node
  // was read.
  return KOVStepXMLPMIRegistry::ResolveItem(_setId, _contextId, name, description, identifier, key);
}
