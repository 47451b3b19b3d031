// KOVEExchangePMIShapeAspectAdapter: KOVIExchangePMIShapeAspect answering E_NOTIMPL, outputs untouched, where the
// implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIShapeAspect.h"

// Provides default answers for a shape aspect. The yes-or-no queries default to "not answered"
// rather than to false, so a caller must look at the result before the flag.
class KOV_EXPORT KOVEExchangePMIShapeAspectAdapter : public KOVIExchangePMIShapeAspect {
 public:
  HRESULT GetShapeAspectDescription(KOVExchangePMIShapeAspectDescription&) override { return E_NOTIMPL; }
  HRESULT IsComposite(bool&) override { return E_NOTIMPL; }
  // The list holds the same interface that this class implements, so following it can lead from
  // one aspect to further ones.
  HRESULT GetRelatedShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>&) override { return E_NOTIMPL; }
  HRESULT GetRepresentedGeometryList(std::vector<KOVExchangePMIRepresentedGeometry>&) override { return E_NOTIMPL; }
  HRESULT IsDatumFeature(bool&) override { return E_NOTIMPL; }
  // The four texts succeed or fail together under one result.
  HRESULT GetShapeAspectContext(KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&) override {
    return E_NOTIMPL;
  }

 protected:
  KOVEExchangePMIShapeAspectAdapter() = default;
};
