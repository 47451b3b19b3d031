// KOVStepImpParabola: a PARABOLA presented as a parabola element.
#pragma once
#include "KOVIExchangeParabola.h"
#include "KOVStepImpCurve.h"

class KOVStepImpParabola : public KOVStepImpCurve, public KOVIExchangeParabola {
  KOV_EXTENDS(KOVStepImpParabola, KOVStepImpCurve, KOVIExchangeParabola)
 public:
  explicit KOVStepImpParabola(DXSdaiAppInstance* instance);

  HRESULT GetEndPoints(double start[3], double end[3]) override;
  // Parameters are answered as 2 * focal distance * t, once GetParabolaData has read the focal distance.
  HRESULT GetParamExtents(double* first, double* second) override;
  // focalVector is the reference direction times the focal distance.
  HRESULT GetParabolaData(double vertex[3], double axis[3], double focalVector[3]) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeParabola::ClassIID(); }

 private:
  double _focal = 0.0;
};
