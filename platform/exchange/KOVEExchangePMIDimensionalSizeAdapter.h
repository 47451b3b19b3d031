// KOVEExchangePMIDimensionalSizeAdapter: KOVIExchangePMIDimensionalSize answering E_NOTIMPL, outputs untouched, where
// the implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIDimensionalSize.h"

// Provides default answers for a dimensional size; overriding the angular flag does not bring in
// an angle selection, which is a separate query with its own default.
class KOV_EXPORT KOVEExchangePMIDimensionalSizeAdapter : public KOVIExchangePMIDimensionalSize {
 public:
  HRESULT GetSizeType(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT IsAngular(bool&) override { return E_NOTIMPL; }
  HRESULT GetPath(KOVBaseUnknown_var&) override { return E_NOTIMPL; }
  HRESULT GetAngleSelection(KOVUnicodeString&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIDimensionalSizeAdapter() = default;
};
