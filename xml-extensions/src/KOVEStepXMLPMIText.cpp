// KOVEStepXMLPMIText: the text of a property definition, as the annotation set gathered it.
#include "KOVEStepXMLPMIText.h"

#include "KOVStepXMLPMIRegistry.h"
#include "KOVStepXMLUniqueNodeId.h"

// Serves the text of a semantic PMI node. The node comes through the setter extension, and its
// SetID with its unique id is the key the registry is asked with. GetText runs Initialize on each
// call, but one successful read is enough.
HRESULT KOVEStepXMLPMIText::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _pmi.Answer(this, iid, out) || _presentation.Answer(this, iid, out))
    return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIText, KOVIExchangePMIText>(this, iid, out);
}

HRESULT KOVEStepXMLPMIText::Initialize() {
  if (_initialised) return S_FALSE;
  KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  const KOVDXUnicodeString setId(node->GetAttribute("SetID"));
  KOVDXUnicodeString name, text, owner;
  if (FAILED(KOVStepXMLPMIRegistry::GetItemTexts(setId, KOVDXUnicodeString(GetUniqueNodeId(node)), name, text, owner)))
    return E_FAIL;
  // Nothing is stored until the lookup has succeeded, so a failed call leaves the object unread
  // and the next GetText tries again.
  _setId = setId;
  _text = text;
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIText::GetText(KOVUnicodeString& text) {
  if (FAILED(Initialize())) return E_FAIL;
  text = _text;
  return S_OK;
}
