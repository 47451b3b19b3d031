// KOVEStepXMLPMIDatumTarget: the kind and id of a datum target, read on first use.
#include "KOVEStepXMLPMIDatumTarget.h"

#include "KOVStepXMLNode.h"

// Reports the kind and id of a datum target, both taken from its XML node by Initialize on the
// first getter call. QueryInterface tries the three extension slots before the target's own
// interface.
HRESULT KOVEStepXMLPMIDatumTarget::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _pmi.Answer(this, iid, out) || _presentation.Answer(this, iid, out))
    return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIDatumTarget, KOVIExchangePMIDatumTarget>(this, iid, out);
}

HRESULT KOVEStepXMLPMIDatumTarget::Initialize() {
  if (_initialised) return S_FALSE;
  const KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  const KOVStepXMLNode* id = node->GetFirstChildNamed("TargetId");
  // The id is required: without this child the reading fails, nothing is kept, and a later call
  // tries again.
  if (!id) return E_FAIL;
  // This is the raw node type, such as "TargetCircle", whereas GetPMIType gives "datum target" for
  // the same node.
  _type = node->GetType();
  _targetId = id->GetAttribute("TargetId");
  _setId = node->GetAttribute("SetID");
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumTarget::GetTargetType(KOVUnicodeString& type) {
  if (FAILED(Initialize())) return E_FAIL;
  type = _type;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatumTarget::GetTargetId(KOVUnicodeString& id) {
  if (FAILED(Initialize())) return E_FAIL;
  id = _targetId;
  return S_OK;
}
