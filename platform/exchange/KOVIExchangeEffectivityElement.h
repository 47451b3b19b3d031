// KOVIExchangeEffectivityElement: one condition under which an occurrence or configuration applies.
#pragma once
#include "KOVExchangeListVal.h"
#include "KOVVar.h"

// The kinds of element (serial range, date interval, condition, variability) carry their own records.
class KOVIExchangeEffectivityElement : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeEffectivityElement)
};

KOV_DEFINE_IID(KOVIExchangeEffectivityElement)
KOV_DECLARE_VAR(KOVIExchangeEffectivityElement)
using KOVListValKOVIExchangeEffectivityElement_var = KOVExchangeListVal<KOVIExchangeEffectivityElement_var>;
