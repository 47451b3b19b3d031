// KOVIExchangeOffsetSurface: a surface at a distance from its basis surface.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeOffsetSurface : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeOffsetSurface)
 public:
  // The basis surface's element, or an empty handle; support is released and returned empty.
  virtual KOVBaseUnknown_var GetOffsetSurfaceBasicSurface(KOVBaseUnknown_var& support) = 0;
  // vector is (0, 0, 0); distance in model units.
  virtual HRESULT GetOffsetSurfaceData(double vector[3], double* distance, KOVBaseUnknown_var& support) = 0;
  virtual HRESULT GetOffsetSurfaceInfo(double out[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeOffsetSurface)
KOV_DECLARE_VAR(KOVIExchangeOffsetSurface)
