// KOVEStepXMLPMIDatumSystem: the compartments of a datum system, read on first use.
#include "KOVEStepXMLPMIDatumSystem.h"

#include "KOVStepXMLNode.h"
#include "KOVStepXMLUniqueNodeId.h"

// Reads a datum system's compartments into id-keyed tables and answers queries from them. A caller
// first gets a compartment id from one of the three compartment getters, then passes it to the
// element, modifier or datum getter; element ids work for modifiers and datums too. Initialize
// walks the compartments, with ReadCommonDatumList handling those that combine several datums and
// ReadModifiers serving compartments and elements alike. Everything is gathered in a local Data
// first, so a failed reading leaves the members untouched.
HRESULT KOVEStepXMLPMIDatumSystem::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _pmi.Answer(this, iid, out) || _presentation.Answer(this, iid, out))
    return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIDatumSystem, KOVIExchangePMIDatumSystem>(this, iid, out);
}

HRESULT KOVEStepXMLPMIDatumSystem::ReadModifiers(const KOVStepXMLNode* node, Data& data) {
  const KOVStepXMLNode* list = node->GetFirstChildNamed("Modifiers");
  // Modifiers are optional, so a node without the list succeeds and gets no table entry.
  if (!list) return S_OK;
  std::vector<KOVStepXMLNode*> children;
  list->GetChildren("SimpleDatumReferenceModifierEnum", children);
  // The key is the id of the node that owns the list, which lets compartments and elements share
  // one table.
  std::vector<KOVExchangePMIDatumModifier>& modifiers = data.modifiers[KOVDXUnicodeString(GetUniqueNodeId(node))];
  for (const KOVStepXMLNode* child : children) {
    // One null child fails the whole system, as a modifier silently left out would change what the
    // compartment says.
    if (!child) return E_FAIL;
    KOVExchangePMIDatumModifier modifier;
    modifier.modifier = child->GetAttribute("SimpleDatumReferenceModifierEnum");
    modifiers.push_back(std::move(modifier));
  }
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::ReadCommonDatumList(const KOVStepXMLNode* compartment,
                                                       const KOVDXUnicodeString& compartmentId, Data& data) {
  const KOVStepXMLNode* list = compartment->GetFirstChildNamed("CommonDatumList");
  // This is reached only for a compartment without a Base, so a missing list means that it names
  // no datum at all.
  if (!list) return E_FAIL;
  std::vector<KOVStepXMLNode*> elements;
  list->GetChildren("DatumReferenceElement", elements);
  for (const KOVStepXMLNode* element : elements) {
    if (!element) return E_FAIL;
    const KOVStepXMLNode* base = element->GetFirstChildNamed("Base");
    if (!base) return E_FAIL;
    const KOVDXUnicodeString id(GetUniqueNodeId(element));
    // Filed under the element's id, not the datum's, so GetDatum resolves elements just as it does
    // compartments.
    data.datums[id] = KOVIExchangePMIDatum_var(base->cachedObject);
    if (FAILED(ReadModifiers(element, data))) return E_FAIL;
    data.elements.push_back(id);
    // The id goes into the overall list and into that of its compartment, in node order. If
    // compartment c1 holds e1 and e2 and c2 holds e3, elements is e1, e2, e3 while the entry for
    // c1 is e1, e2.
    data.compartmentElements[compartmentId].push_back(id);
  }
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::Initialize() {
  if (_initialised) return S_FALSE;
  const KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  const KOVStepXMLNode* constituents = node->GetFirstChildNamed("Constituents");
  if (!constituents) return E_FAIL;
  std::vector<KOVStepXMLNode*> compartments;
  constituents->GetChildren("DatumReferenceCompartment", compartments);
  Data data;
  // With four compartments the fourth has i = 3 and fails the reading, which also keeps the write
  // to data.compartments[i] inside its three slots.
  for (size_t i = 0; i < compartments.size(); ++i) {
    // A datum system has a primary, a secondary and a tertiary compartment at most.
    if (i >= 3 || !compartments[i]) return E_FAIL;
    const KOVStepXMLNode* compartment = compartments[i];
    const KOVDXUnicodeString id(GetUniqueNodeId(compartment));
    // A direct Base means a single datum, filed under the compartment's id. Such a compartment
    // adds no elements, so its element list comes back empty.
    if (const KOVStepXMLNode* base = compartment->GetFirstChildNamed("Base"))
      data.datums[id] = KOVIExchangePMIDatum_var(base->cachedObject);
    else if (FAILED(ReadCommonDatumList(compartment, id, data))) return E_FAIL;
    if (FAILED(ReadModifiers(compartment, data))) return E_FAIL;
    // Position decides the rank: the first compartment becomes primary, the second secondary, the
    // third tertiary.
    data.compartments[i] = id;
  }
  _setId = node->GetAttribute("SetID");
  // Moved in only after every compartment was read, and before the flag is set.
  _data = std::move(data);
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::GetPrimaryCompartment(KOVUnicodeString& id) {
  if (FAILED(Initialize())) return E_FAIL;
  id = _data.compartments[0];
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::GetSecondaryCompartment(KOVUnicodeString& id) {
  if (FAILED(Initialize())) return E_FAIL;
  // With a single compartment this slot keeps its default-constructed id, and the answer is still
  // S_OK; the tertiary getter behaves alike.
  id = _data.compartments[1];
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::GetTertiaryCompartment(KOVUnicodeString& id) {
  if (FAILED(Initialize())) return E_FAIL;
  id = _data.compartments[2];
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::GetDatumReferenceElementList(std::vector<KOVUnicodeString>& ids) {
  if (FAILED(Initialize())) return E_FAIL;
  ids = _data.elements;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::GetCompartmentElementList(const KOVUnicodeString& compartment,
                                                             std::vector<KOVUnicodeString>& ids) {
  if (FAILED(Initialize())) return E_FAIL;
  // The subscript adds an empty entry for an id not yet in the table, so an unknown compartment
  // yields an empty list with S_OK. It also means that a query can alter _data.
  ids = _data.compartmentElements[KOVDXUnicodeString(compartment)];
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::GetModifierList(const KOVUnicodeString& id,
                                                   std::vector<KOVExchangePMIDatumModifier>& modifiers) {
  if (FAILED(Initialize())) return E_FAIL;
  modifiers = _data.modifiers[KOVDXUnicodeString(id)];
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumSystem::GetDatum(const KOVUnicodeString& id, KOVIExchangePMIDatum_var& datum) {
  if (FAILED(Initialize())) return E_FAIL;
  // An unknown id yields a default-constructed handle with S_OK, so the caller must test the
  // handle and not just the result.
  datum = _data.datums[KOVDXUnicodeString(id)];
  return S_OK;
}
