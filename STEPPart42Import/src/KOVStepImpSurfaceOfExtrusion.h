// KOVStepImpSurfaceOfExtrusion: a SURFACE_OF_LINEAR_EXTRUSION presented as a tabulated cylinder.
#pragma once
#include "KOVIActiveGeneratrixTrim.h"
#include "KOVIExchangeTabulatedCylinder.h"
#include "KOVStepImpSurface.h"

class KOVStepImpSurfaceOfExtrusion : public KOVStepImpSurface,
                                     public KOVIExchangeTabulatedCylinder,
                                     public KOVIActiveGeneratrixTrim {
  KOV_EXTENDS(KOVStepImpSurfaceOfExtrusion, KOVStepImpSurface, KOVIExchangeTabulatedCylinder, KOVIActiveGeneratrixTrim)
 public:
  explicit KOVStepImpSurfaceOfExtrusion(DXSdaiAppInstance* instance);
  ~KOVStepImpSurfaceOfExtrusion() override;

  // S_OK with the profile curve; S_FALSE with direction and limits but no profile when SWEPT_CURVE gives no
  // curve element; E_FAIL when the surface cannot be read.
  HRESULT GetTabulatedCylinderData(double direction[3], double* limit1, double* limit2,
                                   KOVIExchangeCurve_var& generatrix) override;
  HRESULT GetTabulatedCylinderInfo(double out[3]) override;
  HRESULT GetActiveGeneratrixTrim(KOVBaseUnknown_var& trim) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeTabulatedCylinder::ClassIID(); }
};
