// KOVStepImpEllipse: an ELLIPSE presented as an ellipse element, major axis first.
#pragma once
#include "KOVIExchangeEllipse.h"
#include "KOVStepImpCurve.h"

class KOVStepImpEllipse : public KOVStepImpCurve, public KOVIExchangeEllipse {
  KOV_EXTENDS(KOVStepImpEllipse, KOVStepImpCurve, KOVIExchangeEllipse)
 public:
  explicit KOVStepImpEllipse(DXSdaiAppInstance* instance);
  ~KOVStepImpEllipse() override;

  HRESULT GetEndPoints(double start[3], double end[3]) override;
  HRESULT GetParamExtents(double* first, double* second) override;
  // (major, minor, axis) is right-handed and the major radius never smaller than the minor one.
  HRESULT GetEllipseData(double centre[3], double majorDirection[3], double minorDirection[3], double* majorRadius,
                         double* minorRadius) override;
  HRESULT GetEllipseInfo() override { return E_FAIL; }

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeEllipse::ClassIID(); }
};
