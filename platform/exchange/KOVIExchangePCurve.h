// KOVIExchangePCurve: the curve of an edge use in the parameter space of its face's surface.
#pragma once
#include "KOVVar.h"

class KOVIExchangePCurve : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePCurve)
};

KOV_DEFINE_IID(KOVIExchangePCurve)
KOV_DECLARE_VAR(KOVIExchangePCurve)
