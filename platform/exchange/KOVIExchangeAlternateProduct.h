// KOVIExchangeAlternateProduct: the products that may replace one base product, each with where it applies.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVIExchangeProduct.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeAlternateProduct : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeAlternateProduct)
 public:
  virtual HRESULT GetBaseProduct(KOVIExchangeProduct_var& product) = 0;
  // Parallel sequences: alternate i applies in the context objects i (none: everywhere; else the assembly's
  // product, then the product instance it replaces). E_FAIL when there is no alternate.
  virtual HRESULT GetAlternates(std::vector<KOVIExchangeProduct_var>& alternates,
                                std::vector<std::vector<KOVBaseUnknown_var>>& contexts) = 0;
};

KOV_DEFINE_IID(KOVIExchangeAlternateProduct)
KOV_DECLARE_VAR(KOVIExchangeAlternateProduct)
