// KOVStepImpOffsetSurface: an OFFSET_SURFACE presented as its basis surface element and its distance.
#pragma once
#include "KOVIExchangeOffsetSurface.h"
#include "KOVStepImpSurface.h"

// Presents an offset surface through both the general surface interface and its own offset
// interface. The basis surface and the distance come from separate getters, each reading the
// instance again, with no state held in this class.
class KOVStepImpOffsetSurface : public KOVStepImpSurface, public KOVIExchangeOffsetSurface {
  KOV_EXTENDS(KOVStepImpOffsetSurface, KOVStepImpSurface, KOVIExchangeOffsetSurface)
 public:
  explicit KOVStepImpOffsetSurface(DXSdaiAppInstance* instance);

  HRESULT GetNormal(int count, const double* uv, double* normals) override;
  HRESULT GetTangents(int count, const double* uv, double* du, double* dv) override;
  HRESULT GetParamAtPoint(int count, const double* uv, double* points) override;

  // Null means failure, either of the read or of building the basis element; support is set to
  // null in both cases.
  KOVBaseUnknown_var GetOffsetSurfaceBasicSurface(KOVBaseUnknown_var& support) override;
  HRESULT GetOffsetSurfaceData(double vector[3], double* distance, KOVBaseUnknown_var& support) override;
  HRESULT GetOffsetSurfaceInfo(double out[3]) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeOffsetSurface::ClassIID(); }
};
