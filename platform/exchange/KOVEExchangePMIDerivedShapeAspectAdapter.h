// KOVEExchangePMIDerivedShapeAspectAdapter: KOVIExchangePMIDerivedShapeAspect answering E_NOTIMPL, outputs untouched,
// where the implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIDerivedShapeAspect.h"

class KOV_EXPORT KOVEExchangePMIDerivedShapeAspectAdapter : public KOVIExchangePMIDerivedShapeAspect {
 public:
  HRESULT GetDSAOffsetValue(name2_&) override { return E_NOTIMPL; }
  HRESULT GetComponentList(std::vector<KOVIExchangePMIShapeAspect_var>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIDerivedShapeAspectAdapter() = default;
};
