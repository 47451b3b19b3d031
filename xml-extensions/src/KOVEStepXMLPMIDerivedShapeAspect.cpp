// KOVEStepXMLPMIDerivedShapeAspect: the components of a derived shape element, read on first use.
#include "KOVEStepXMLPMIDerivedShapeAspect.h"

#include "KOVStepXMLNode.h"

// Lists the shape aspects from which a derived one is made. Initialize asks the object itself,
// through QueryInterface, whether it is composite, and reads the Components children only if so.
// The list is then kept and copied out by GetComponentList.
HRESULT KOVEStepXMLPMIDerivedShapeAspect::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _shapeAspect.Answer(this, iid, out)) return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIDerivedShapeAspect, KOVIExchangePMIDerivedShapeAspect>(this, iid, out);
}

HRESULT KOVEStepXMLPMIDerivedShapeAspect::Initialize() {
  if (_initialised) return S_FALSE;
  KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  KOVIExchangePMIShapeAspect_var self;
  // The question goes through QueryInterface so that the shape aspect slot can answer it; the
  // derived interface of this class does not decide it.
  if (FAILED(QueryInterface(KOVIExchangePMIShapeAspect::ClassIID(), self.Out())) || !self) return E_FAIL;
  bool composite = false;
  if (FAILED(self->IsComposite(composite))) return E_FAIL;
  std::vector<KOVIExchangePMIShapeAspect_var> components;
  // A shape aspect that is not composite is no failure: it ends with an empty list and S_OK.
  if (composite) {
    KOVStepXMLNode* list = node->GetFirstChildNamed("Components");
    // A composite one must have the Components element, though null members inside it are skipped.
    if (!list) return E_FAIL;
    std::vector<KOVStepXMLNode*> members;
    list->GetChildren("ShapeElement", members);
    for (KOVStepXMLNode* member : members)
      if (member) components.push_back(KOVIExchangePMIShapeAspect_var(member->cachedObject));
  }
  _setId = node->GetAttribute("SetID");
  _components = std::move(components);
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDerivedShapeAspect::GetComponentList(std::vector<KOVIExchangePMIShapeAspect_var>& components) {
  if (FAILED(Initialize())) return E_FAIL;
  components = _components;
  return S_OK;
}
