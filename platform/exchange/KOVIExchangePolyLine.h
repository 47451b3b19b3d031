// KOVIExchangePolyLine: a polyline as its points.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangePolyLine : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePolyLine)
 public:
  // flag1 and flag2 are 0.
  virtual HRESULT GetPolyLineInfo(int* pointCount, short* flag1, short* flag2) = 0;
  // points: caller-owned, 3 * pointCount doubles; pointCount must be the one GetPolyLineInfo answered.
  virtual HRESULT GetPolyLineData(int pointCount, double* points) = 0;
};

KOV_DEFINE_IID(KOVIExchangePolyLine)
KOV_DECLARE_VAR(KOVIExchangePolyLine)
