// KOVStepImpCircle: a CIRCLE presented as a circle element.
#pragma once
#include "KOVIExchangeCircle.h"
#include "KOVStepImpCurve.h"

class KOVStepImpCircle : public KOVStepImpCurve, public KOVIExchangeCircle {
  KOV_EXTENDS(KOVStepImpCircle, KOVStepImpCurve, KOVIExchangeCircle)
 public:
  explicit KOVStepImpCircle(DXSdaiAppInstance* instance);
  ~KOVStepImpCircle() override;

  // A whole circle answers its point at angle 0 as both ends, and (0, 0) as its extents.
  HRESULT GetEndPoints(double start[3], double end[3]) override;
  HRESULT GetParamExtents(double* first, double* second) override;
  HRESULT GetCircleData(double centre[3], double axis[3], double* radius) override;
  HRESULT GetCircleData(int count, const double* angles, double* points) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeCircle::ClassIID(); }
};
