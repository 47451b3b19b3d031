// KOVEExchangePMIDimensionalLocationElementAdapter: KOVIExchangePMIDimensionalLocationElement answering E_NOTIMPL,
// outputs untouched, where the implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIDimensionalLocationElement.h"

// Provides default answers for one element of a dimensional location, with its two ends queried
// separately, so a class may answer one end and not the other.
class KOV_EXPORT KOVEExchangePMIDimensionalLocationElementAdapter : public KOVIExchangePMIDimensionalLocationElement {
 public:
  HRESULT GetOrigin(KOVIExchangePMIShapeAspect_var&) override { return E_NOTIMPL; }
  HRESULT GetTarget(KOVIExchangePMIShapeAspect_var&) override { return E_NOTIMPL; }
  HRESULT GetLocationType(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetDimensionalLocationSubtype(KOVUnicodeString&) override { return E_NOTIMPL; }
  // E_NOTIMPL is not the same as false: the flag is left alone, and the caller decides how to
  // treat an unknown direction.
  HRESULT IsDirected(bool&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIDimensionalLocationElementAdapter() = default;
};
