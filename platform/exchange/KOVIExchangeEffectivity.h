// KOVIExchangeEffectivity: the effectivities of an exchanged object.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeEffectivityElement.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeEffectivity : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeEffectivity)
 public:
  // Appends the elements; the list is not emptied first.
  virtual HRESULT GetEffectivities(KOVListValKOVIExchangeEffectivityElement_var& elements) = 0;
};

KOV_DEFINE_IID(KOVIExchangeEffectivity)
KOV_DECLARE_VAR(KOVIExchangeEffectivity)
