// KOVEExchangePMIDatumAdapter: KOVIExchangePMIDatum answering E_NOTIMPL, outputs untouched, where the implementation
// adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIDatum.h"

class KOV_EXPORT KOVEExchangePMIDatumAdapter : public KOVIExchangePMIDatum {
 public:
  HRESULT GetIdentification(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetDatumFeature(KOVIExchangePMIShapeAspect_var&) override { return E_NOTIMPL; }
  HRESULT GetDatumTargetList(std::vector<KOVIExchangePMIDatumTarget_var>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIDatumAdapter() = default;
};
