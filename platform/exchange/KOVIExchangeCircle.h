// KOVIExchangeCircle: a circle as centre, axis and radius, and points on it at given angles.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeCircle : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeCircle)
 public:
  virtual HRESULT GetCircleData(double centre[3], double axis[3], double* radius) = 0;
  // Three doubles per angle (radians).
  virtual HRESULT GetCircleData(int count, const double* angles, double* points) = 0;
};

KOV_DEFINE_IID(KOVIExchangeCircle)
KOV_DECLARE_VAR(KOVIExchangeCircle)
