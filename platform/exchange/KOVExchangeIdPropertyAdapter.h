// KOVExchangeIdPropertyAdapter: KOVIExchangeIdProperty for an element without an identifier of its own.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeIdProperty.h"

// The identifier is left as the caller gave it and the version is 0; both answer S_OK.
class KOV_EXPORT KOVExchangeIdPropertyAdapter : public KOVIExchangeIdProperty {
 public:
  HRESULT GetElementUniqueId(KOVUnicodeString&) override { return S_OK; }
  HRESULT GetElementVersionNumber(int& version) override {
    version = 0;
    return S_OK;
  }

 protected:
  KOVExchangeIdPropertyAdapter() = default;
};
