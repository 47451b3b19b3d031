// KOVStepImpSphericalSurface: a SPHERICAL_SURFACE presented as a sphere element.
#pragma once
#include "KOVIExchangeSphere.h"
#include "KOVStepImpSurface.h"

// Combines the surface base, which brings the parameter relimitation, with the sphere interface,
// whose data come in two separate calls.
class KOVStepImpSphericalSurface : public KOVStepImpSurface, public KOVIExchangeSphere {
  KOV_EXTENDS(KOVStepImpSphericalSurface, KOVStepImpSurface, KOVIExchangeSphere)
 public:
  explicit KOVStepImpSphericalSurface(DXSdaiAppInstance* instance);
  ~KOVStepImpSphericalSurface() override;

  HRESULT GetSphereData(double centre[3], double* radius, double axis[3], KOVBaseUnknown_var& support) override;
  // Gives the X direction of the sphere's frame, which GetSphereData does not return.
  HRESULT GetSphereInfo(double refDirection[3]) override;
  HRESULT GetNormal(int count, const double* uv, double* normals) override;
  HRESULT GetTangents(int count, const double* uv, double* du, double* dv) override;
  HRESULT GetParamAtPoint(int count, const double* uv, double* points) override;

 protected:
  // GetSurfaceType in the base returns this id, so a caller can tell a sphere from other surfaces.
  const KOVIID& OwnInterface() const override { return KOVIExchangeSphere::ClassIID(); }
};
