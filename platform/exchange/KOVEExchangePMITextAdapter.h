// KOVEExchangePMITextAdapter: KOVIExchangePMIText answering E_NOTIMPL, outputs untouched, where the implementation adds
// nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIText.h"

class KOV_EXPORT KOVEExchangePMITextAdapter : public KOVIExchangePMIText {
 public:
  HRESULT GetText(KOVUnicodeString&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMITextAdapter() = default;
};
