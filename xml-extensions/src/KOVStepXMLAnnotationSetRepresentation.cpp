// KOVStepXMLAnnotationSetRepresentation: one walk of the parts, dimensions and tolerances of the tree, making one
// object per PMI node and shape element and recording how they hang together in the PMI registry.
#include "KOVStepXMLAnnotationSetRepresentation.h"

#include <string_view>
#include <unordered_set>

#include "KOVEStepXMLPMIDatum.h"
#include "KOVEStepXMLPMIDatumSystem.h"
#include "KOVEStepXMLPMIDatumTarget.h"
#include "KOVEStepXMLPMIDerivedShapeAspect.h"
#include "KOVEStepXMLPMIDimensionalLocation.h"
#include "KOVEStepXMLPMIDimensionalSize.h"
#include "KOVEStepXMLPMIGeometricalTolerance.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIShapeAspectImpl.h"
#include "KOVEStepXMLPMIText.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVStepXMLPMIRegistry.h"
#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"
#include "KOVTrace.h"

namespace Registry = KOVStepXMLPMIRegistry;

namespace {
// The comparison is exact and case-sensitive: "targetpoint" does not match "TargetPoint", and an
// empty type matches no name in the lists below.
bool IsOneOf(const KOVUnicodeString& type, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (type.str() == name) return true;
  return false;
}

// Decides by type alone, so ReadAnnotation can apply it to dimensions and tolerances alike.
bool IsSizeType(const KOVUnicodeString& type) {
  return IsOneOf(
      type, {"DiameterSize", "RadialSize", "AngularSize", "CurvedSize", "EdgeOfUndefinedShapeSize", "ThicknessSize"});
}
bool IsTargetType(const KOVUnicodeString& type) {
  return IsOneOf(type, {"TargetCircle", "TargetCircularCurve", "TargetPoint", "TargetRectangle", "TargetStraightLine",
                        "TargetArea", "TargetCurve"});
}
bool IsZoneType(const KOVUnicodeString& type) {
  return IsOneOf(type, {"ToleranceZone", "AffectedPlaneToleranceZone", "ToleranceZoneWithDatum",
                        "DirectedToleranceZone", "DirectionFeatureToleranceZone", "OrientedToleranceZone"});
}
// A type that is in none of these lists, and is neither "Datum" nor "DatumSystem", ends as a plain
// shape aspect in ReadShapeElement. Adding a name here therefore moves such elements to the
// derived table.
bool IsDerivedType(const KOVUnicodeString& type) {
  return IsOneOf(
      type, {"Apex", "CentreOfSymmetry", "Extension", "GeometricAlignment", "GeometricContact", "GeometricIntersection",
             "ParallelOffset", "PerpendicularTo", "Tangent", "CompositeGroupShapeElement", "CompositeUnitShapeElement",
             "AllAroundShapeElementAlongCollectionPlane", "BetweenShapeElement", "AllAroundShapeElement",
             "ContinuousShapeElement", "CompositeShapeElement"});
}

// The one key for the set's tables and links. An id made in any other way would not find the
// entries stored here.
KOVDXUnicodeString UniqueId(const KOVStepXMLNode* node) { return KOVDXUnicodeString(GetUniqueNodeId(node)); }

// Accepts a null node and then prints an empty uid, since null entries in the lists are reported
// through it too.
void TraceSkipped(const char* what, const KOVStepXMLNode* node) {
  GetStepTrace()->TraPut(2, "<W> KOVStepXMLAnnotationSetRepresentation: %s %s skipped\n", what,
                         node ? node->uid.c_str() : "");
}
}  // namespace

// The set id stays null until Init has run, so an object that was created but never initialised
// has no set to clear.
KOVStepXMLAnnotationSetRepresentation::~KOVStepXMLAnnotationSetRepresentation() {
  if (!_setId.IsNull()) Registry::ClearSet(_setId);
}

// The cast cannot be checked: the source must point to exactly a TypeTable. Null passes through
// and gives the E_FAIL of Init.
HRESULT KOVStepXMLAnnotationSetRepresentation::InitRepresentation(void* source) {
  return Init(static_cast<const TypeTable*>(source));
}

// Goes over the table twice, so the parts come first even if their entry stands behind the others.
HRESULT KOVStepXMLAnnotationSetRepresentation::Init(const TypeTable* table) {
  if (!table) return E_FAIL;
  // Must come before any reading: the registry calls in the methods below are keyed by this id,
  // and it is also written to the nodes as "SetID".
  Registry::NewSet(_setId);
  bool skipped = false;
  // A node met twice in a list (an element referenced again) is read once.
  auto once = [](const std::vector<KOVStepXMLNode*>& nodes) {
    // Keeps the order of first appearance: a, b, a gives a, b. A null entry is kept once and then
    // fails in the reading method, which makes the result S_FALSE.
    std::vector<KOVStepXMLNode*> out;
    std::unordered_set<const KOVStepXMLNode*> seen;
    for (KOVStepXMLNode* node : nodes)
      if (seen.insert(node).second) out.push_back(node);
    return out;
  };
  for (const auto& [name, nodes] : *table) {
    if (name.str() != "Part") continue;
    for (KOVStepXMLNode* part : once(nodes)) {
      // Taken from the first node that is not null. The objects made from here on are given raw
      // node pointers, so the tree has to be held before they exist.
      if (!_tree && part) _tree = part->GetContainer();
      HRESULT hr = ReadPart(part);
      if (FAILED(hr)) TraceSkipped("part", part);
      // S_FALSE from a part means that something inside it was skipped and already traced there.
      // It counts for the overall result but gets no second trace line.
      skipped = skipped || hr != S_OK;
    }
  }
  for (const auto& [name, nodes] : *table) {
    if (name.str() == "Part") continue;
    for (KOVStepXMLNode* node : once(nodes)) {
      if (!_tree && node) _tree = node->GetContainer();
      // S_FALSE passes as success here: the node already has its object, so nothing was lost.
      if (SUCCEEDED(ReadAnnotation(node))) continue;
      TraceSkipped("annotation", node);
      skipped = true;
    }
  }
  return skipped ? S_FALSE : S_OK;
}

// Reads the views of the one version found by the path. A missing version and a version without
// views end alike in E_FAIL, before anything is registered. After that, failures are gathered and
// the reading goes on, so one bad view or element costs only itself.
HRESULT KOVStepXMLAnnotationSetRepresentation::ReadPart(KOVStepXMLNode* part) {
  if (!part) return E_FAIL;
  KOVStepXMLNode* version = nullptr;
  KOVStepXMLServices::GetNodeByPath(part, {"Versions", "PartVersion"}, version);
  std::vector<KOVStepXMLNode*> views;
  if (version) version->GetChildren("PartView", views);
  if (views.empty()) return E_FAIL;
  KOVDXUnicodeString key;
  if (FAILED(Registry::RegisterItem(_setId, part, key))) return E_FAIL;
  bool skipped = false;
  for (KOVStepXMLNode* view : views) {
    if (!view) {
      skipped = true;
      continue;
    }
    const KOVDXUnicodeString contextId = UniqueId(view);
    // The view's id goes to the registry beside the part's key because shape elements carry the
    // view's id, not the part's, as their "PMIContext".
    Registry::AddAlias(key, contextId);
    std::vector<KOVStepXMLNode*> elements;
    view->GetChildren("ShapeElement", elements);
    for (KOVStepXMLNode* element : elements) {
      // An element that already has its object answers S_FALSE and is no skip. If two views list
      // it, it keeps the "PMIContext" of the first.
      if (SUCCEEDED(ReadShapeElement(element, contextId))) continue;
      TraceSkipped("shape element", element);
      skipped = true;
    }
    // No owner is passed: these texts belong to the view as a whole and are linked to no shape
    // element.
    if (FAILED(ReadSemanticTexts(view, nullptr))) {
      TraceSkipped("semantic text of", view);
      skipped = true;
    }
  }
  return skipped ? S_FALSE : S_OK;
}

// Takes over the reference of a freshly made object, so callers must not release it, whatever the
// result. On success the table entry holds the object and the returned pointer is only borrowed.
// On null the object is already gone.
KOVBaseUnknown* KOVStepXMLAnnotationSetRepresentation::StorePMI(const KOVDXUnicodeString& id, KOVBaseUnknown* object) {
  KOVBaseUnknown_var owned;
  owned.Attach(object);
  if (!Registry::HasSet(_setId)) return nullptr;
  KOVIExchangePMI_var pmi(owned);
  if (!pmi) return nullptr;
  Registry::GetPMITable(_setId)[id] = pmi;
  return object;
}

// Chooses the class from the element name and type, links the new object to the shape elements it
// applies to, then ties object and node together.
HRESULT KOVStepXMLAnnotationSetRepresentation::ReadAnnotation(KOVStepXMLNode* node) {
  if (!node) return E_FAIL;
  if (node->cachedObject) return S_FALSE;
  const KOVUnicodeString& type = node->GetType();
  const std::string& element = node->GetName().str();
  const KOVDXUnicodeString id = UniqueId(node);
  std::vector<KOVStepXMLNode*> candidates;
  KOVBaseUnknown* object = nullptr;
  // The size test comes first and covers both element names: a "GeometricTolerance" of type
  // "DiameterSize" becomes a dimensional size, not a tolerance. Swapping the branches would change
  // that.
  if ((element == "GeometricDimension" || element == "GeometricTolerance") && IsSizeType(type)) {
    object = StorePMI(id, static_cast<KOVIExchangePMIDimensionalSize*>(new KOVEStepXMLPMIDimensionalSize()));
    candidates = {node->GetFirstChildNamed("IsAppliedTo")};
  } else if (element == "GeometricDimension") {
    object = StorePMI(id, static_cast<KOVIExchangePMIDimensionalLocation*>(new KOVEStepXMLPMIDimensionalLocation()));
    // Either end may be missing and is then null in the list; the loop below passes over it.
    candidates = {node->GetFirstChildNamed("Origin"), node->GetFirstChildNamed("Target")};
  } else if (element == "GeometricTolerance") {
    object = StorePMI(id, static_cast<KOVIExchangePMIGeometricalTolerance*>(new KOVEStepXMLPMIGeometricalTolerance()));
    candidates = {node->GetFirstChildNamed("AppliedTo")};
  }
  // A candidate that is null or not a "ShapeElement" is no error, so a dimension without usable
  // references still gets its object. Only a link refused by the registry fails.
  for (const KOVStepXMLNode* candidate : candidates)
    if (candidate && candidate->GetName().str() == "ShapeElement" &&
        FAILED(Registry::AddShapeAspectId(_setId, id, UniqueId(candidate))))
      return E_FAIL;
  // The object is still null here for an element name that no branch knows, or when StorePMI
  // refused it.
  if (!object || FAILED(KOVEStepXMLPMISetter::GiveNode(object, node))) return E_FAIL;
  // Set only after the object has taken its node, as this mark makes a later reading of the node
  // return S_FALSE at the top.
  node->cachedObject = object;
  node->SetAttribute("SetID", _setId, 0);
  return S_OK;
}

// Sorts by type into datum kinds kept in the PMI table, zones that only register themselves with
// their tolerances, derived elements, and plain shape aspects for everything else. All but the
// zones then share the closing steps.
HRESULT KOVStepXMLAnnotationSetRepresentation::ReadShapeElement(KOVStepXMLNode* node,
                                                                const KOVDXUnicodeString& contextId) {
  if (!node) return E_FAIL;
  if (node->cachedObject) return S_FALSE;
  const KOVUnicodeString& type = node->GetType();
  const KOVDXUnicodeString id = UniqueId(node);
  KOVBaseUnknown_var object;
  if (type.str() == "Datum") {
    object = StorePMI(id, static_cast<KOVIExchangePMIDatum*>(new KOVEStepXMLPMIDatum()));
  } else if (type.str() == "DatumSystem") {
    object = StorePMI(id, static_cast<KOVIExchangePMIDatumSystem*>(new KOVEStepXMLPMIDatumSystem()));
  } else if (IsTargetType(type)) {
    object = StorePMI(id, static_cast<KOVIExchangePMIDatumTarget*>(new KOVEStepXMLPMIDatumTarget()));
  } else if (IsZoneType(type)) {
    // A zone is no object of its own: the tolerances it is a zone for read it.
    const KOVStepXMLNode* zoneFor = node->GetFirstChildNamed("ZoneFor");
    std::vector<KOVStepXMLNode*> tolerances;
    if (zoneFor) zoneFor->GetChildren("GeometricTolerance", tolerances);
    if (tolerances.empty()) return E_FAIL;
    // Every entry is checked before the first one is registered, so a null among the tolerances
    // leaves no partial registration behind.
    for (const KOVStepXMLNode* tolerance : tolerances)
      if (!tolerance) return E_FAIL;
    for (const KOVStepXMLNode* tolerance : tolerances)
      if (FAILED(Registry::AddObject(_setId, UniqueId(tolerance), node))) return E_FAIL;
    // Leaves before the closing steps: a zone gets no cached object, texts or set attributes here.
    return S_OK;
  } else if (IsDerivedType(type)) {
    // StorePMI makes this check itself. This branch and the last one write to their tables
    // directly and have to ask first.
    if (!Registry::HasSet(_setId)) return E_FAIL;
    KOVIExchangePMIDerivedShapeAspect_var derived;
    derived.Attach(new KOVEStepXMLPMIDerivedShapeAspect());
    Registry::GetDerivedShapeAspectTable(_setId)[id] = derived;
    object = derived;
  } else {
    if (!Registry::HasSet(_setId)) return E_FAIL;
    // Stays null except for a "DatumFeature", and so decides two things below: which table takes
    // the element, and whether it is linked to a datum.
    const KOVStepXMLNode* datum = nullptr;
    if (type.str() == "DatumFeature") {
      datum = node->GetFirstChildNamed("OfDatum");
      if (!datum) return E_FAIL;
    }
    KOVBaseUnknown_var plain;
    plain.Attach(new KOVEStepXMLPMIShapeAspectImpl());
    KOVIExchangePMIShapeAspect_var shapeAspect(plain);
    (datum ? Registry::GetShapeAspectTable(_setId) : Registry::GetOtherShapeElementTable(_setId))[id] = shapeAspect;
    // The datum's id is the key and this element the linked value, so the features are found from
    // their datum. In ReadAnnotation it is the dimension or tolerance that is the key.
    if (datum && FAILED(Registry::AddShapeAspectId(_setId, UniqueId(datum), id))) return E_FAIL;
    object = plain;
  }
  if (!object) return E_FAIL;
  node->cachedObject = object;
  if (FAILED(KOVEStepXMLPMISetter::GiveNode(object.get(), node))) return E_FAIL;
  // The result is not looked at: a text that cannot be read does not make the element itself fail.
  ReadSemanticTexts(node, node);
  node->SetAttribute("PMIContext", contextId, 0);
  node->SetAttribute("SetID", _setId, 0);
  return S_OK;
}

// Goes on after a failure: if the second of three values fails, the third is still read and the
// result is E_FAIL. Values that are no semantic text answer S_FALSE and do not count as failures.
HRESULT KOVStepXMLAnnotationSetRepresentation::ReadSemanticTexts(KOVStepXMLNode* node, KOVStepXMLNode* owner) {
  std::vector<KOVStepXMLNode*> values;
  KOVStepXMLServices::ReadPropertyValueNodes(node, values);
  HRESULT result = S_OK;
  for (KOVStepXMLNode* value : values)
    if (FAILED(ReadSemanticText(value, owner))) result = E_FAIL;
  return result;
}

HRESULT KOVStepXMLAnnotationSetRepresentation::ReadSemanticText(KOVStepXMLNode* value, KOVStepXMLNode* owner) {
  if (!value) return E_FAIL;
  if (value->GetType().str() != "StringValue") return S_FALSE;
  KOVStepXMLNode* definition = value->GetFirstChildNamed("PropertyDefinition");
  if (!definition) return E_FAIL;
  if (!KOVStepXMLServices::Equals(definition->GetAttribute("PropertyType"), "semantic text")) return S_FALSE;
  // The key comes from the definition, not from the value, so values that share a definition share
  // one text object.
  const KOVDXUnicodeString key = UniqueId(definition);
  const KOVDXUnicodeString ownerId = owner ? UniqueId(owner) : KOVDXUnicodeString();
  const HRESULT appended =
      Registry::AppendText(_setId, key, value->GetAttribute("ValueComponent"), value->GetAttribute("Name"), ownerId);
  if (FAILED(appended)) return E_FAIL;
  // The registry has taken the value, but no new object is wanted. Going on would replace the one
  // stored under this key.
  if (appended == S_FALSE) return S_OK;
  KOVBaseUnknown* text = StorePMI(key, static_cast<KOVIExchangePMIText*>(new KOVEStepXMLPMIText()));
  if (!text) return E_FAIL;
  definition->SetAttribute("SetID", _setId, 0);
  KOVEStepXMLPMISetter::GiveNode(text, definition);
  if (owner && FAILED(Registry::AddShapeAspectId(_setId, key, ownerId))) return E_FAIL;
  return S_OK;
}

HRESULT KOVStepXMLAnnotationSetRepresentation::GetRepresentationType(KOVUnicodeString& type) {
  type = "AnnotationSetRepresentation";
  return S_OK;
}

HRESULT KOVStepXMLAnnotationSetRepresentation::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }

// The interface serves only as a filter: the entries appended are KOVIExchangePMI pointers, and a
// caller must query them again for the asked interface. S_OK also when nothing matches.
HRESULT KOVStepXMLAnnotationSetRepresentation::GetPMIList(std::vector<KOVIExchangePMI_var>& list, const KOVIID& iid) {
  for (const auto& [id, pmi] : Registry::GetPMITable(_setId)) {
    if (!pmi) continue;
    // The answer is a pointer of the asked interface, whatever it is: its reference is given back through the
    // object itself, which counts for all its interfaces.
    void* answer = nullptr;
    if (FAILED(pmi->QueryInterface(iid, &answer)) || !answer) continue;
    pmi->Release();
    list.push_back(pmi);
  }
  return S_OK;
}

// ReadShapeElement files only "DatumFeature" elements in this table; the other plain shape aspects
// are in a table of their own and are not listed.
HRESULT KOVStepXMLAnnotationSetRepresentation::GetFeatureShapeAspectList(
    std::vector<KOVIExchangePMIShapeAspect_var>& list) {
  for (const auto& [id, shapeAspect] : Registry::GetShapeAspectTable(_setId)) list.push_back(shapeAspect);
  return S_OK;
}

HRESULT KOVStepXMLAnnotationSetRepresentation::GetDerivedShapeAspectList(
    std::vector<KOVIExchangePMIDerivedShapeAspect_var>& list) {
  for (const auto& [id, derived] : Registry::GetDerivedShapeAspectTable(_setId)) list.push_back(derived);
  return S_OK;
}

// The creation function registered under the class name: an empty representation, initialised by its caller.
KOVBaseUnknown* CreateKOVStepXMLAnnotationSetRepresentation() {
  return static_cast<KOVIExchangeRepresentation*>(new KOVStepXMLAnnotationSetRepresentation());
}
