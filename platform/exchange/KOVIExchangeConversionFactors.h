// KOVIExchangeConversionFactors: the angle and length factors of the representation context an element is read in.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeConversionFactors : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeConversionFactors)
 public:
  // Either pointer may be null; S_OK.
  virtual HRESULT GetConversionFactors(double* angle, double* length) const = 0;
};

KOV_DEFINE_IID(KOVIExchangeConversionFactors)
KOV_DECLARE_VAR(KOVIExchangeConversionFactors)
