// KOVIExchangeTrimmedSurface: a surface bounded by loops: its basis surface and its boundaries.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeLoop.h"
#include "KOVIExchangeSurface.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeTrimmedSurface : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeTrimmedSurface)
 public:
  // The outer loop first, then the inner loops in file order; the list stays the surface's.
  virtual KOVListValKOVIExchangeLoop_var* EnumLoops() = 0;
  virtual KOVIExchangeSurface_var GetSurface() = 0;
  virtual HRESULT InitTrimmedSurface() = 0;
  virtual HRESULT GetTrimmedSurfaceInfo() = 0;
};

KOV_DEFINE_IID(KOVIExchangeTrimmedSurface)
KOV_DECLARE_VAR(KOVIExchangeTrimmedSurface)
