// KOVStepImpSurface: base of the analytic surface elements, with a relimitation in parameter space.
#pragma once
#include <cstdint>

#include "KOVIExchangeSurface.h"
#include "KOVStepImpElement.h"

class KOVStepImpSurface : public KOVStepImpElement, public KOVIExchangeSurface {
  KOV_EXTENDS(KOVStepImpSurface, KOVStepImpElement, KOVIExchangeSurface)
 public:
  explicit KOVStepImpSurface(DXSdaiAppInstance* instance);
  ~KOVStepImpSurface() override;

  HRESULT GetSurfaceType(KOVIID* id) override;
  HRESULT GetNormal(int count, const double* uv, double* normals) override;
  HRESULT GetTangents(int count, const double* uv, double* du, double* dv) override;
  HRESULT GetParameterRelimitation(double uvMin[2], double uvMax[2], KOVBaseUnknown_var& support) override;
  HRESULT GetParamAtPoint(int count, const double* uv, double* points) override;

  // Throws KOVStepError when a range is empty; the relimitation then stays as it was.
  void SetParameterRelimitation(double uMin, double uMax, double vMin, double vMax);
  // 1 with the four values when relimited, 0 with the outputs untouched.
  int GetRelimitationValues(double* uMin, double* uMax, double* vMin, double* vMax) const;

 protected:
  virtual const KOVIID& OwnInterface() const { return KOVIExchangeSurface::ClassIID(); }

 private:
  std::uint16_t _relimited = 0;
  double _uMin = 0.0, _uMax = 0.0, _vMin = 0.0, _vMax = 0.0;
};
