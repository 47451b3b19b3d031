// KOVStepImpPoint: a CARTESIAN_POINT presented as a point element.
#pragma once
#include "KOVIExchangePoint.h"
#include "KOVStepImpElement.h"

class KOVStepImpPoint : public KOVStepImpElement, public KOVIExchangePoint {
  KOV_EXTENDS(KOVStepImpPoint, KOVStepImpElement, KOVIExchangePoint)
 public:
  explicit KOVStepImpPoint(DXSdaiAppInstance* instance);
  KOVStepImpPoint();

  // E_FAIL with the point untouched when the element has no instance or the point cannot be read.
  HRESULT GetPointData(double point[3]) override;
  HRESULT GetElemTypeValue(int& type) override;
};
