// KOVIExchangeProductLifeCycle: identifiers, versions, dates and approval of a product or document.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeProductLifeCycle : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProductLifeCycle)
 public:
  // Parallel lists of identifier values, their roles and their contexts.
  virtual HRESULT GetVersionIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                        KOVListValKOVUnicodeString& contexts) = 0;
  virtual HRESULT GetProductIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                        KOVListValKOVUnicodeString& contexts) = 0;
  virtual HRESULT GetProductName(KOVUnicodeString& name) = 0;
  virtual HRESULT GetVersionId(KOVUnicodeString& version) = 0;
  // The version as a number (1 for the first).
  virtual HRESULT GetVersionRank(int& rank) = 0;
  // Dates are ISO 8601 texts.
  virtual HRESULT GetCreationDate(KOVUnicodeString& date) = 0;
  virtual HRESULT GetModificationDate(KOVUnicodeString& date) = 0;
  virtual HRESULT GetApprovalStatus(KOVUnicodeString& status) = 0;
  // Appends parallel (name, value) pairs such as ("ImportMode", ...).
  virtual HRESULT GetLifeCycleAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) = 0;
};

KOV_DEFINE_IID(KOVIExchangeProductLifeCycle)
KOV_DECLARE_VAR(KOVIExchangeProductLifeCycle)
