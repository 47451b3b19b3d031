// KOVEStepXMLPMISetter: the node of a semantic PMI object.
#include "KOVEStepXMLPMISetter.h"

// Ties a semantic PMI object to its XML node. GiveNode and NodeOf ask the object for its setter
// interface, then store or fetch a plain pointer that is not owned; a null node is refused and
// leaves the earlier one.
HRESULT KOVEStepXMLPMISetter::SetNode(KOVStepXMLNode* node) {
  if (!node) return E_FAIL;
  _node = node;
  return S_OK;
}

KOVStepXMLNode* KOVEStepXMLPMISetter::NodeOf(KOVBaseUnknown* object) {
  if (!object) return nullptr;
  KOVIExchangePMISetter_var setter;
  if (FAILED(object->QueryInterface(KOVIExchangePMISetter::ClassIID(), setter.Out())) || !setter) return nullptr;
  return setter->GetNode();
}

HRESULT KOVEStepXMLPMISetter::GiveNode(KOVBaseUnknown* object, KOVStepXMLNode* node) {
  if (!object) return E_FAIL;
  KOVIExchangePMISetter_var setter;
  if (FAILED(object->QueryInterface(KOVIExchangePMISetter::ClassIID(), setter.Out())) || !setter) return E_FAIL;
  return setter->SetNode(node);
}
