// KOVEExchangePMITextAdapter: KOVIExchangePMIText answering E_NOTIMPL, outputs untouched, where the implementation adds
// nothing.
#pragma once
#include "KOVIExchangePMIText.h"

class KOVEExchangePMITextAdapter : public KOVIExchangePMIText {
 public:
  HRESULT GetText(KOVUnicodeString&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMITextAdapter() = default;
};
