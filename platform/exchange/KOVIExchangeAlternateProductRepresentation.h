// KOVIExchangeAlternateProductRepresentation: the alternates and substitutions a document declares.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVIExchangeAlternateProduct.h"

class KOV_EXPORT KOVIExchangeAlternateProductRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeAlternateProductRepresentation)
 public:
  // Replaces the output by one record per base product, in no promised order; E_FAIL when there is none.
  virtual HRESULT GetAlternateProducts(std::vector<KOVIExchangeAlternateProduct_var>& products) = 0;
};

KOV_DEFINE_IID(KOVIExchangeAlternateProductRepresentation)
KOV_DECLARE_VAR(KOVIExchangeAlternateProductRepresentation)
