// KOVIExchangeProductDocuments: every document assigned to a product.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeProductDocuments : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProductDocuments)
 public:
  // Appends one document per assigned document.
  virtual HRESULT GetDocuments(KOVListValKOVIExchangeInputDocument_var& documents) = 0;
};

KOV_DEFINE_IID(KOVIExchangeProductDocuments)
KOV_DECLARE_VAR(KOVIExchangeProductDocuments)
