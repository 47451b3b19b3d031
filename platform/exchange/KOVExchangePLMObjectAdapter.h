// KOVExchangePLMObjectAdapter: KOVIExchangePLMObject answering E_NOTIMPL, for objects that give only part of it.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePLMObject.h"

// Derive from it and override the operations the object answers; outputs of the others stay untouched.
class KOV_EXPORT KOVExchangePLMObjectAdapter : public KOVIExchangePLMObject {
 public:
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetApprovalInformation(KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&) override {
    return E_NOTIMPL;
  }
  HRESULT GetApprovalInformation(KOVUnicodeString&, KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetApproverInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) override {
    return E_NOTIMPL;
  }
  HRESULT GetRevisionInformation(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetObjectInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) override {
    return E_NOTIMPL;
  }

 protected:
  KOVExchangePLMObjectAdapter() = default;
};
