// KOVEStepXMLPMIShapeAspectExt: a shape element read from its node on first use.
#include "KOVEStepXMLPMIShapeAspectExt.h"

#include "KOVEStepXMLPMISetter.h"
#include "KOVStepXMLPMIRegistry.h"
#include "KOVStepXMLUniqueNodeId.h"

// Gathers what a shape element node says of itself, its relations and its geometry, and keeps it
// for the getters. Initialize takes the node from the extended object's setter, reads the
// element's own geometry, follows its links to other shape aspects and, for a composite, adds the
// geometry of its members. Context is the exception: only its ids are kept, and the registry
// resolves them on each call. The node must be given before a getter can succeed.
KOVUnicodeString KOVEStepXMLPMIShapeAspectExt::ItemReference(const KOVUnicodeString& name) {
  // Characters, not bytes: a prefix may hold letters outside ASCII.
  const std::string& text = name.str();
  size_t at = 0;
  // "ab:hole" gives "hole". "abc" passes all three rounds and gives an empty text, while "ab" runs
  // out in the third round and returns early.
  for (int skipped = 0; skipped < 3; ++skipped) {
    if (at >= text.size()) return KOVUnicodeString();
    // Steps over the first byte of a character, then over its UTF-8 continuation bytes, whose top
    // bits are 10. The cut therefore falls between characters: a two-byte letter counts once.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return KOVUnicodeString(text.substr(at));
}

HRESULT KOVEStepXMLPMIShapeAspectExt::ReadRepresentedGeometry(
    const KOVStepXMLNode* node, std::vector<KOVExchangePMIRepresentedGeometry>& geometry) {
  std::vector<KOVStepXMLNode*> items;
  node->GetChildren("RepresentedGeometry", items);
  for (KOVStepXMLNode* item : items) {
    if (!item) continue;
    if (item->GetName().str() == "RepresentationItem") {
      // An item without a DigitalFile adds no record at all, unlike an item of an unknown kind,
      // which adds an empty one.
      if (KOVStepXMLNode* file = item->GetFirstChildNamed("DigitalFile")) {
        KOVExchangePMIRepresentedGeometry record;
        record.reference = ItemReference(item->GetAttribute("Name"));
        record.document = file->GetIdentifier();
        geometry.push_back(std::move(record));
      }
    } else if (item->GetName().str() == "ExternalRefBaseObject") {
      KOVStepXMLNode* url = item->GetFirstChildNamed("URL");
      KOVStepXMLNode* ref = item->GetFirstChildNamed("extIdRef");
      if (!url || !ref) return E_FAIL;
      KOVExchangePMIRepresentedGeometry record;
      KOVUnicodeString reference = ref->GetAttribute("extIdRef");
      // With the leading # dropped, "#id5" and "id5" give the same reference.
      if (reference.StartsWith("#")) reference = reference.SubString(1);
      record.reference = reference;
      record.document = url->uid;
      geometry.push_back(std::move(record));
    } else {
      // An empty record keeps the place of an item of another kind, so callers must expect records
      // without reference or document.
      geometry.emplace_back();
    }
  }
  return S_OK;
}

HRESULT KOVEStepXMLPMIShapeAspectExt::Initialize() {
  if (_initialised) return S_FALSE;
  // The node was given to the extended object, not to this extension, so that object is the one to
  // ask.
  KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(GetExtended());
  if (!node) return E_FAIL;
  KOVExchangePMIShapeAspectDescription description;
  description.name = node->GetAttribute("Name");
  description.type = node->GetType();
  description.description = node->GetAttribute("Description");
  description.id = GetUniqueNodeId(node);
  const bool datumFeature = node->GetType().str() == "DatumFeature";
  const bool composite = KOVStepXMLPMIRegistry::IsCompositeShapeElement(node->GetType());
  description.kind = datumFeature ? 1 : 0;

  // Read into locals: a failed reading keeps nothing, so that the next try starts afresh.
  std::vector<KOVExchangePMIRepresentedGeometry> geometry;
  if (FAILED(ReadRepresentedGeometry(node, geometry))) return E_FAIL;

  std::vector<KOVIExchangePMIShapeAspect_var> related;
  // The child that leads to the other element has a different name under a component path than
  // under an ordinary relationship.
  const char* tag = node->GetType().str() == "ComponentPathShapeElement" ? "ShapeElement" : "Related";
  std::vector<KOVStepXMLNode*> links;
  node->GetChildren("ShapeElementRelationship", links);
  // A fallback, not an addition: component links are read only when there is no relationship link,
  // so the two kinds never mix in one list.
  if (links.empty()) node->GetChildren("ComponentShapeElement", links);
  for (KOVStepXMLNode* link : links) {
    if (!link) continue;
    if (KOVStepXMLNode* other = link->GetFirstChildNamed(tag))
      related.push_back(KOVIExchangePMIShapeAspect_var(other->cachedObject));
  }

  // Member geometry goes behind the composite's own, in member order. A null member fails the
  // whole reading before any field is set.
  if (composite) {
    std::vector<KOVStepXMLNode*> members;
    node->GetChildren("ShapeElement", members);
    for (KOVStepXMLNode* member : members) {
      if (!member) return E_FAIL;
      ReadRepresentedGeometry(member, geometry);
    }
  }

  // Past the last early return, so _initialised becomes true only together with a full set of
  // fields.
  _description = description;
  _geometry = std::move(geometry);
  _related = std::move(related);
  _composite = composite;
  _datumFeature = datumFeature;
  _contextId = node->GetAttribute("PMIContext");
  _setId = node->GetAttribute("SetID");
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIShapeAspectExt::GetShapeAspectDescription(KOVExchangePMIShapeAspectDescription& description) {
  if (FAILED(Initialize())) return E_FAIL;
  description = _description;
  return S_OK;
}

HRESULT KOVEStepXMLPMIShapeAspectExt::IsComposite(bool& composite) {
  if (FAILED(Initialize())) return E_FAIL;
  composite = _composite;
  return S_OK;
}

HRESULT KOVEStepXMLPMIShapeAspectExt::GetRelatedShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) {
  if (FAILED(Initialize())) return E_FAIL;
  list = _related;
  return S_OK;
}

HRESULT KOVEStepXMLPMIShapeAspectExt::GetRepresentedGeometryList(
    std::vector<KOVExchangePMIRepresentedGeometry>& geometry) {
  if (FAILED(Initialize())) return E_FAIL;
  geometry = _geometry;
  return S_OK;
}

HRESULT KOVEStepXMLPMIShapeAspectExt::IsDatumFeature(bool& datumFeature) {
  if (FAILED(Initialize())) return E_FAIL;
  datumFeature = _datumFeature;
  return S_OK;
}

HRESULT KOVEStepXMLPMIShapeAspectExt::GetShapeAspectContext(KOVUnicodeString& name, KOVUnicodeString& description,
                                                            KOVUnicodeString& identifier, KOVUnicodeString& key) {
  if (FAILED(Initialize())) return E_FAIL;
  // The registry's result goes back unchanged, so a context that cannot be resolved reaches the
  // caller as the registry reports it.
  return KOVStepXMLPMIRegistry::ResolveItem(_setId, _contextId, name, description, identifier, key);
}
