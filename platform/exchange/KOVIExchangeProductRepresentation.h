// KOVIExchangeProductRepresentation: the product-structure representation, giving the root products.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeProduct.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeProductRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProductRepresentation)
 public:
  // Appends the root products.
  virtual HRESULT GetRootProducts(KOVListValKOVIExchangeProduct_var& products) = 0;
};

KOV_DEFINE_IID(KOVIExchangeProductRepresentation)
KOV_DECLARE_VAR(KOVIExchangeProductRepresentation)
