// KOVIExchangeSurface: what every surface element answers: evaluations, relimitation, interface of its kind.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeSurface : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeSurface)
 public:
  // uv holds (u, v) pairs; normals, du, dv and points three doubles per pair.
  virtual HRESULT GetNormal(int count, const double* uv, double* normals) = 0;
  virtual HRESULT GetTangents(int count, const double* uv, double* du, double* dv) = 0;
  // The id of the surface's own interface (KOVIExchangePlane, KOVIExchangeCone, ...).
  virtual HRESULT GetSurfaceType(KOVIID* id) = 0;
  // support is released and returned empty.
  virtual HRESULT GetParameterRelimitation(double uvMin[2], double uvMax[2], KOVBaseUnknown_var& support) = 0;
  virtual HRESULT GetParamAtPoint(int count, const double* uv, double* points) = 0;
};

KOV_DEFINE_IID(KOVIExchangeSurface)
KOV_DECLARE_VAR(KOVIExchangeSurface)
