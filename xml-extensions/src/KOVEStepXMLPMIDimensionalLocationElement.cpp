// KOVEStepXMLPMIDimensionalLocationElement: the shape aspects a location dimension measures between.
#include "KOVEStepXMLPMIDimensionalLocationElement.h"

#include "KOVStepXMLNode.h"
#include "KOVStepXMLServices.h"

// Gives the two shape aspects of a location dimension, its type and whether it has a direction.
// The node is set from outside, as the location dimension does when it creates the element, and
// must be there before the first getter call. Initialize then resolves Origin and Target to the
// objects cached on those nodes and keeps them for later calls.
HRESULT KOVEStepXMLPMIDimensionalLocationElement::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _dimension.Answer(this, iid, out)) return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIDimensionalLocationElement, KOVIExchangePMIDimensionalLocationElement>(
      this, iid, out);
}

HRESULT KOVEStepXMLPMIDimensionalLocationElement::Initialize() {
  if (_initialised) return S_FALSE;
  const KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  const KOVStepXMLNode* originNode = node->GetFirstChildNamed("Origin");
  const KOVStepXMLNode* targetNode = node->GetFirstChildNamed("Target");
  // A location needs both ends, so one missing child fails the reading.
  if (!originNode || !targetNode) return E_FAIL;
  KOVIExchangePMIShapeAspect_var origin(originNode->cachedObject);
  KOVIExchangePMIShapeAspect_var target(targetNode->cachedObject);
  // The child nodes may exist while a handle is still null. Nothing has been kept at this point,
  // so a later call tries again from the start.
  if (!origin || !target) return E_FAIL;
  _directed = KOVStepXMLServices::Equals(node->GetAttribute("Directed"), "true");
  // The raw node type is kept, such as "AngularLocation", not the display text.
  _type = node->GetType();
  _setId = node->GetAttribute("SetID");
  _origin = origin;
  _target = target;
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalLocationElement::GetOrigin(KOVIExchangePMIShapeAspect_var& origin) {
  if (FAILED(Initialize())) return E_FAIL;
  origin = _origin;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalLocationElement::GetTarget(KOVIExchangePMIShapeAspect_var& target) {
  if (FAILED(Initialize())) return E_FAIL;
  target = _target;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalLocationElement::GetLocationType(KOVUnicodeString& type) {
  if (FAILED(Initialize())) return E_FAIL;
  type = _type;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalLocationElement::IsDirected(bool& directed) {
  if (FAILED(Initialize())) return E_FAIL;
  directed = _directed;
  return S_OK;
}
