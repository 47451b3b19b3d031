// KOVIExchangeFace: a face: its loops, outer loop first, its surface and the sense of its parametrisation.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeLoop.h"
#include "KOVIExchangeSurface.h"
#include "KOVListVal.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeFace : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeFace)
 public:
  // Owned by the face.
  virtual KOVListValKOVIExchangeLoop_var* EnumLoops() = 0;
  // A new surface element on every call; null when the face has no geometry.
  virtual KOVIExchangeSurface_var GetSurface() = 0;
  // 1 when the surface's parametrisation runs against the face, else 0.
  virtual int IsParamReversed() = 0;
  virtual int GetFaceTolerance(double* tolerance) = 0;
};

KOV_DEFINE_IID(KOVIExchangeFace)
KOV_DECLARE_VAR(KOVIExchangeFace)
KOV_DECLARE_LISTVAL(KOVIExchangeFace_var)
