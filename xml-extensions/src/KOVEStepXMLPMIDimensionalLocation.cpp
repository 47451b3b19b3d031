// KOVEStepXMLPMIDimensionalLocation: a location dimension and its one element on the same node.
#include "KOVEStepXMLPMIDimensionalLocation.h"

#include "KOVEStepXMLPMIDimensionalLocationElement.h"
#include "KOVEStepXMLPMIDimensionalSize.h"
#include "KOVStepXMLNode.h"

// Presents a location dimension and builds the single element that describes what it measures
// between. Initialize reads the node type, fetches the angle selection for an angular location,
// and creates an element that is given the same node. That element reads its origin and target by
// itself later, so a fault there does not show in this class.
HRESULT KOVEStepXMLPMIDimensionalLocation::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _pmi.Answer(this, iid, out) || _presentation.Answer(this, iid, out))
    return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIDimensionalLocation, KOVIExchangePMIDimensionalLocation>(this, iid, out);
}

HRESULT KOVEStepXMLPMIDimensionalLocation::Initialize() {
  if (_initialised) return S_FALSE;
  KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  const bool angular = node->GetType().str() == "AngularLocation";
  KOVUnicodeString selection;
  // The selection is read only for AngularLocation; there a failure stops the reading, while other
  // types keep a default-constructed selection.
  if (angular && FAILED(KOVEStepXMLPMIDimensionalSize::ReadAngleSelection(node, selection))) return E_FAIL;
  KOVIExchangePMIDimensionalLocationElement_var element;
  element.Attach(new KOVEStepXMLPMIDimensionalLocationElement());
  // The element must have its node before it is handed out, since its getters fail without one.
  if (FAILED(KOVEStepXMLPMISetter::GiveNode(element.get(), node))) return E_FAIL;
  _type = node->GetType();
  _angular = angular;
  _angleSelection = selection;
  _setId = node->GetAttribute("SetID");
  // Assignment replaces the list, so it holds exactly one element after a successful reading.
  _elements = {element};
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalLocation::GetElementList(
    std::vector<KOVIExchangePMIDimensionalLocationElement_var>& elements) {
  if (FAILED(Initialize())) return E_FAIL;
  elements = _elements;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalLocation::IsAngular(bool& angular) {
  if (FAILED(Initialize())) return E_FAIL;
  angular = _angular;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalLocation::GetAngleSelection(KOVUnicodeString& selection) {
  if (FAILED(Initialize())) return E_FAIL;
  selection = _angleSelection;
  return S_OK;
}
