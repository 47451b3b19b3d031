// KOVStepImpSurfaceOfRevolution: a SURFACE_OF_REVOLUTION presented with its axis, angles and profile curve.
#pragma once
#include "KOVIActiveGeneratrixTrim.h"
#include "KOVIExchangeSurfaceOfRevolution.h"
#include "KOVStepImpSurface.h"

class KOVStepImpSurfaceOfRevolution : public KOVStepImpSurface,
                                      public KOVIExchangeSurfaceOfRevolution,
                                      public KOVIActiveGeneratrixTrim {
  KOV_EXTENDS(KOVStepImpSurfaceOfRevolution, KOVStepImpSurface, KOVIExchangeSurfaceOfRevolution,
              KOVIActiveGeneratrixTrim)
 public:
  explicit KOVStepImpSurfaceOfRevolution(DXSdaiAppInstance* instance);
  ~KOVStepImpSurfaceOfRevolution() override;

  // The angles are 0 and 2 pi, or the u range of a relimited surface, whose profile is then relimited to its
  // v range. S_FALSE with axis and angles but no profile when SWEPT_CURVE gives no curve element; E_FAIL when
  // the surface cannot be read.
  HRESULT GetSurfaceOfRevolutionData(double axis[3], double location[3], double* startAngle, double* endAngle,
                                     KOVIExchangeCurve_var& generatrix) override;
  HRESULT GetSurfaceOfRevolutionInfo(double out[3]) override;
  HRESULT GetActiveGeneratrixTrim(KOVBaseUnknown_var& trim) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeSurfaceOfRevolution::ClassIID(); }
};
