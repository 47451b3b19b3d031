// KOVEStepXMLPMIDatum: a datum read from its shape element on first use.
#include "KOVEStepXMLPMIDatum.h"

#include "KOVStepXMLNode.h"
#include "KOVStepXMLPMIRegistry.h"
#include "KOVStepXMLUniqueNodeId.h"

// Serves a datum's identification, feature and targets from its XML node. QueryInterface offers a
// request to the setter, the common PMI data and the presentation in turn, and falls back to the
// datum's own interface. Initialize reads the node once and keeps the ids and targets, while the
// datum feature is looked up in the registry at each call with the kept ids.
HRESULT KOVEStepXMLPMIDatum::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _pmi.Answer(this, iid, out) || _presentation.Answer(this, iid, out))
    return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIDatum, KOVIExchangePMIDatum>(this, iid, out);
}

HRESULT KOVEStepXMLPMIDatum::Initialize() {
  if (_initialised) return S_FALSE;
  const KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  std::vector<KOVIExchangePMIDatumTarget_var> targets;
  // A datum without a Targets element is valid and ends with an empty target list.
  if (const KOVStepXMLNode* list = node->GetFirstChildNamed("Targets")) {
    std::vector<KOVStepXMLNode*> children;
    list->GetChildren("DatumTarget", children);
    // The targets are handles to the objects cached on the child nodes; a null child is skipped
    // and does not fail the reading.
    for (const KOVStepXMLNode* child : children)
      if (child) targets.push_back(KOVIExchangePMIDatumTarget_var(child->cachedObject));
  }
  _setId = node->GetAttribute("SetID");
  _identification = node->GetAttribute("Identification");
  _id = GetUniqueNodeId(node);
  _targets = std::move(targets);
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatum::GetIdentification(KOVUnicodeString& identification) {
  if (FAILED(Initialize())) return E_FAIL;
  identification = _identification;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatum::GetDatumFeature(KOVIExchangePMIShapeAspect_var& feature) {
  if (FAILED(Initialize())) return E_FAIL;
  std::vector<KOVIExchangePMIShapeAspect_var> features;
  KOVStepXMLPMIRegistry::GetShapeAspectIds(_setId, _id, features);
  if (features.empty()) {
    feature = nullptr;
    return S_FALSE;
  }
  // When several shape aspects are registered for the datum, the first one in the registry's order
  // is the answer.
  feature = features.front();
  return S_OK;
}

HRESULT KOVEStepXMLPMIDatum::GetDatumTargetList(std::vector<KOVIExchangePMIDatumTarget_var>& targets) {
  if (FAILED(Initialize())) return E_FAIL;
  targets = _targets;
  return E_NOTIMPL;
}
