// KOVEStepXMLPMIDimensionalSize: the kind and angle selection of a size dimension, read on first use.
#include "KOVEStepXMLPMIDimensionalSize.h"

#include "KOVStepXMLNode.h"

// Reads the type of a size node and, for an angular one, its angle selection, then serves both
// from fields. Each getter starts with Initialize, which finds the node through the setter
// extension, so the node must be given before a getter can succeed. QueryInterface lets the
// extension slots answer ahead of the object's own interface.
HRESULT KOVEStepXMLPMIDimensionalSize::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _pmi.Answer(this, iid, out) || _dimension.Answer(this, iid, out) ||
      _presentation.Answer(this, iid, out))
    return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIDimensionalSize, KOVIExchangePMIDimensionalSize>(this, iid, out);
}

HRESULT KOVEStepXMLPMIDimensionalSize::ReadAngleSelection(const KOVStepXMLNode* node, KOVUnicodeString& selection) {
  const KOVStepXMLNode* child = node->GetFirstChildNamed("AngleSelection");
  if (!child) return E_FAIL;
  selection = child->GetAttribute("AngleSelection");
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalSize::Initialize() {
  // S_FALSE counts as success, so the FAILED test in the getters lets a repeated call through to
  // the stored fields.
  if (_initialised) return S_FALSE;
  const KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  const bool angular = node->GetType().str() == "AngularSize";
  KOVUnicodeString selection;
  // Fails before any field is set, so the next getter call reads the node again.
  if (angular && FAILED(ReadAngleSelection(node, selection))) return E_FAIL;
  _type = node->GetType();
  _angular = angular;
  _angleSelection = selection;
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalSize::GetSizeType(KOVUnicodeString& type) {
  if (FAILED(Initialize())) return E_FAIL;
  type = _type;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalSize::IsAngular(bool& angular) {
  if (FAILED(Initialize())) return E_FAIL;
  angular = _angular;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimensionalSize::GetAngleSelection(KOVUnicodeString& selection) {
  if (FAILED(Initialize())) return E_FAIL;
  selection = _angleSelection;
  return S_OK;
}
