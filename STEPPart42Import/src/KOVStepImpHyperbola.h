// KOVStepImpHyperbola: a HYPERBOLA presented as a hyperbola element.
#pragma once
#include "KOVIExchangeHyperbola.h"
#include "KOVStepImpCurve.h"

class KOVStepImpHyperbola : public KOVStepImpCurve, public KOVIExchangeHyperbola {
  KOV_EXTENDS(KOVStepImpHyperbola, KOVStepImpCurve, KOVIExchangeHyperbola)
 public:
  explicit KOVStepImpHyperbola(DXSdaiAppInstance* instance);

  // A whole hyperbola has no ends and no extents: E_FAIL.
  HRESULT GetEndPoints(double start[3], double end[3]) override;
  HRESULT GetParamExtents(double* first, double* second) override;
  HRESULT GetHyperbolaData() override;
  HRESULT GetHyperbolaData2(double centre[3], double axis[3], double refDirection[3], double* semiAxis,
                            double* semiImagAxis) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeHyperbola::ClassIID(); }
};
