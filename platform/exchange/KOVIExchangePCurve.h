// KOVIExchangePCurve: the curve of an edge use in the parameter space of its face's surface.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangePCurve : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePCurve)
};

KOV_DEFINE_IID(KOVIExchangePCurve)
KOV_DECLARE_VAR(KOVIExchangePCurve)
