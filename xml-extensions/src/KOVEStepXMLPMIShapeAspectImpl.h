// KOVEStepXMLPMIShapeAspectImpl: a plain shape element or datum feature of semantic PMI.
#pragma once
#include "KOVBaseUnknown.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIShapeAspectExt.h"

// No data of its own: its node comes through the setter, what it answers through the shape aspect extension.
class KOVEStepXMLPMIShapeAspectImpl : public KOVBaseUnknown {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override {
    if (_setter.Answer(this, iid, out) || _shapeAspect.Answer(this, iid, out)) return S_OK;
    return KOVBaseUnknown::QueryInterface(iid, out);
  }
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

 private:
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMIShapeAspectExt> _shapeAspect;
};
