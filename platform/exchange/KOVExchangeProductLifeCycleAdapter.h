// KOVExchangeProductLifeCycleAdapter: KOVIExchangeProductLifeCycle answering E_NOTIMPL, for partial implementations.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeProductLifeCycle.h"

// Derive from it and override the operations the object answers; outputs of the others stay untouched.
class KOV_EXPORT KOVExchangeProductLifeCycleAdapter : public KOVIExchangeProductLifeCycle {
 public:
  // No operation falls back on another: a derived class that overrides only GetVersionId still
  // answers E_NOTIMPL here.
  HRESULT GetVersionIdentifiers(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&,
                                KOVListValKOVUnicodeString&) override {
    return E_NOTIMPL;
  }
  HRESULT GetProductIdentifiers(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&,
                                KOVListValKOVUnicodeString&) override {
    return E_NOTIMPL;
  }
  HRESULT GetProductName(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetVersionId(KOVUnicodeString&) override { return E_NOTIMPL; }
  // The caller's int keeps whatever it held before the call, so the rank means something only
  // after a success code; E_NOTIMPL is a failure code.
  HRESULT GetVersionRank(int&) override { return E_NOTIMPL; }
  HRESULT GetCreationDate(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetModificationDate(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetApprovalStatus(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetLifeCycleAttributes(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) override {
    return E_NOTIMPL;
  }

 protected:
  // Protected, so the adapter can only be built as the base of a derived object, not created on
  // its own.
  KOVExchangeProductLifeCycleAdapter() = default;
};
