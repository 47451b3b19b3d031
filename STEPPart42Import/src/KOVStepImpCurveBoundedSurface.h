// KOVStepImpCurveBoundedSurface: a CURVE_BOUNDED_SURFACE presented as its basis surface and its boundary loops.
#pragma once
#include <memory>

#include "KOVIExchangeTrimmedSurface.h"
#include "KOVStepImpElement.h"

class KOVStepImpCurveBoundedSurface : public KOVStepImpElement, public KOVIExchangeTrimmedSurface {
  KOV_EXTENDS(KOVStepImpCurveBoundedSurface, KOVStepImpElement, KOVIExchangeTrimmedSurface)
 public:
  explicit KOVStepImpCurveBoundedSurface(DXSdaiAppInstance* instance);

  // Built on the first call and kept: the outer loop first, then the inner loops in file order.
  KOVListValKOVIExchangeLoop_var* EnumLoops() override;
  KOVIExchangeSurface_var GetSurface() override;
  HRESULT InitTrimmedSurface() override;
  HRESULT GetTrimmedSurfaceInfo() override;

 private:
  std::unique_ptr<KOVListValKOVIExchangeLoop_var> _loops;
};
