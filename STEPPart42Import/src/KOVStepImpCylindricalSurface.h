// KOVStepImpCylindricalSurface: a CYLINDRICAL_SURFACE presented as a cylinder element.
#pragma once
#include "KOVIExchangeCylinder.h"
#include "KOVStepImpSurface.h"

// Joins the common STEP surface element to the cylinder exchange interface, so that one object
// answers both for the surface in general and for the cylinder's own origin, axis and radius.
class KOVStepImpCylindricalSurface : public KOVStepImpSurface, public KOVIExchangeCylinder {
  KOV_EXTENDS(KOVStepImpCylindricalSurface, KOVStepImpSurface, KOVIExchangeCylinder)
 public:
  explicit KOVStepImpCylindricalSurface(DXSdaiAppInstance* instance);
  ~KOVStepImpCylindricalSurface() override;

  HRESULT GetCylinderData(double origin[3], double axis[3], double* radius, KOVBaseUnknown_var& support) override;
  HRESULT GetCylinderInfo(double out[3]) override;
  // cos u X + sin u Y at every pair.
  HRESULT GetNormal(int count, const double* uv, double* normals) override;
  // Tangents and points at parameters are refused with E_FAIL, and the output arrays stay as the
  // caller left them.
  HRESULT GetTangents(int count, const double* uv, double* du, double* dv) override;
  HRESULT GetParamAtPoint(int count, const double* uv, double* points) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeCylinder::ClassIID(); }
};
