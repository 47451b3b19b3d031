// KOVStepImpConicalSurface: a CONICAL_SURFACE presented as a cone element.
#pragma once
#include "KOVIExchangeCone.h"
#include "KOVStepImpSurface.h"

class KOVStepImpConicalSurface : public KOVStepImpSurface, public KOVIExchangeCone {
  KOV_EXTENDS(KOVStepImpConicalSurface, KOVStepImpSurface, KOVIExchangeCone)
 public:
  explicit KOVStepImpConicalSurface(DXSdaiAppInstance* instance);
  ~KOVStepImpConicalSurface() override;

  // A semi-angle below 1e-05 is answered as 1e-05, so that the host never gets a cylinder-like cone.
  HRESULT GetConeData(double origin[3], double axis[3], double* radius, double* semiAngle, int* flag,
                      double* startAngle, double* endAngle, KOVBaseUnknown_var& support) override;
  HRESULT IsAxisDirect(int* direct) override;
  HRESULT GetConeData(double refDirection[3]) override;
  HRESULT GetNormal(int count, const double* uv, double* normals) override;
  HRESULT GetTangents(int count, const double* uv, double* du, double* dv) override;
  // P = C + (R + v tan a)(cos u X + sin u Y) + v Z.
  HRESULT GetParamAtPoint(int count, const double* uv, double* points) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeCone::ClassIID(); }
};
