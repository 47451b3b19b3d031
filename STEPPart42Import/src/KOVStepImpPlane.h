// KOVStepImpPlane: a PLANE presented as a plane element.
#pragma once
#include "KOVIExchangePlane.h"
#include "KOVStepImpSurface.h"

// Presents a plane's origin and normal, its constant tangents, and its line type and width.
// Geometry is read from the instance on each call, while the style values are looked up from the
// element's colour lookup. The class adds no data members of its own.
class KOVStepImpPlane : public KOVStepImpSurface, public KOVIExchangePlane {
  KOV_EXTENDS(KOVStepImpPlane, KOVStepImpSurface, KOVIExchangePlane)
 public:
  explicit KOVStepImpPlane(DXSdaiAppInstance* instance);
  ~KOVStepImpPlane() override;

  HRESULT GetPlaneData(double origin[3], double normal[3], KOVBaseUnknown_var& support) override;
  // Answers E_FAIL and writes nothing; the normal is obtained from GetPlaneData.
  HRESULT GetNormal(int count, const double* uv, double* normals) override;
  // du = X and dv = Y at every pair.
  HRESULT GetTangents(int count, const double* uv, double* du, double* dv) override;
  HRESULT GetParamAtPoint(int count, const double* uv, double* points) override;
  HRESULT GetElemTypeValue(int& type) override;
  HRESULT GetElemWidthValue(double& width) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangePlane::ClassIID(); }
};
