// KOVExchangePLMPropertiesAdapter: KOVIExchangePLMProperties answering E_NOTIMPL, for partial implementations.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePLMProperties.h"

// Derive from it and override the operations the object answers; outputs of the others stay untouched.
class KOV_EXPORT KOVExchangePLMPropertiesAdapter : public KOVIExchangePLMProperties {
 public:
  HRESULT GetPLMObjectAttributes(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&,
                                 KOVListValKOVUnicodeString&) override {
    return E_NOTIMPL;
  }
  HRESULT GetPLMObjectType(KOVUnicodeString&, KOVListValKOVUnicodeString&) override { return E_NOTIMPL; }

 protected:
  KOVExchangePLMPropertiesAdapter() = default;
};
