// KOVIExchangeParabola: a parabola as vertex, axis and focal vector.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeParabola : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeParabola)
 public:
  virtual HRESULT GetParabolaData(double vertex[3], double axis[3], double focalVector[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeParabola)
KOV_DECLARE_VAR(KOVIExchangeParabola)
