// KOVStepImpToroidalSurface: a TOROIDAL_SURFACE or DEGENERATE_TOROIDAL_SURFACE presented as a torus element.
#pragma once
#include "KOVIExchangeTorus.h"
#include "KOVStepImpSurface.h"

class KOVStepImpToroidalSurface : public KOVStepImpSurface, public KOVIExchangeTorus {
  KOV_EXTENDS(KOVStepImpToroidalSurface, KOVStepImpSurface, KOVIExchangeTorus)
 public:
  explicit KOVStepImpToroidalSurface(DXSdaiAppInstance* instance);

  HRESULT GetTorusData(double centre[3], double axis[3], double* majorRadius, double* minorRadius,
                       KOVBaseUnknown_var& support) override;
  HRESULT IsAxisDirect(int* direct) override;
  HRESULT GetTorusInfo() override { return E_NOTIMPL; }
  HRESULT IsSelectOuter() override;
  HRESULT GetTorusExtension() override { return E_NOTIMPL; }
  // The unit vector cos v (cos u X + sin u Y) + sin v Z at every pair.
  HRESULT GetNormal(int count, const double* uv, double* normals) override;
  HRESULT GetTangents(int count, const double* uv, double* du, double* dv) override;
  HRESULT GetParamAtPoint(int count, const double* uv, double* points) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeTorus::ClassIID(); }

 private:
  int _degenerate = 0;
  int _selectOuter = -1;
};
