// KOVStepImpOffsetSurface: basis surface and distance of an offset surface.
#include "KOVStepImpOffsetSurface.h"

#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Answers an offset surface as two separate questions: the basis surface as an element, and the
// offset distance. Both getters run KOVStepReadOffsetSurface afresh with the current conversion
// factors and keep the part they need, so they can be called in either order. The point-wise
// evaluators answer E_NOTIMPL.
KOVStepImpOffsetSurface::KOVStepImpOffsetSurface(DXSdaiAppInstance* instance) : KOVStepImpSurface(instance) {}

HRESULT KOVStepImpOffsetSurface::GetNormal(int, const double*, double*) { return E_NOTIMPL; }
HRESULT KOVStepImpOffsetSurface::GetTangents(int, const double*, double*, double*) { return E_NOTIMPL; }
HRESULT KOVStepImpOffsetSurface::GetParamAtPoint(int, const double*, double*) { return E_NOTIMPL; }

KOVBaseUnknown_var KOVStepImpOffsetSurface::GetOffsetSurfaceBasicSurface(KOVBaseUnknown_var& support) {
  support = nullptr;
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return {};
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  DXSdaiAppInstance* basis = nullptr;
  // The reader delivers basis and distance together; the distance is dropped here and answered by
  // GetOffsetSurfaceData.
  double distance = 0.0;
  if (!KOVStepReadOffsetSurface(instance, &basis, &distance, angle, length)) {
    GetStepTrace()->TraPut(4, "<E> Erreur dans KOVStepReadOffsetSurface\n");
    return {};
  }
  // The element for the basis is made by the mapping with the same factors as the read. A null
  // result is traced and handed on, so the caller must test it.
  KOVBaseUnknown_var surface = InternalMapping()->Construct(basis, angle, length, this);
  if (!surface) GetStepTrace()->TraPut(4, "<E> Erreur dans KOVStepImpOffsetSurface::GetOffsetSurfaceBasicSurface\n");
  return surface;
}

HRESULT KOVStepImpOffsetSurface::GetOffsetSurfaceData(double vector[3], double* distance,
                                                      KOVBaseUnknown_var& support) {
  support = nullptr;
  // The vector stays zero on success as well; the offset is carried by the distance alone.
  vector[0] = vector[1] = vector[2] = 0.0;
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return E_FAIL;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  DXSdaiAppInstance* basis = nullptr;
  if (KOVStepReadOffsetSurface(instance, &basis, distance, angle, length)) return S_OK;
  GetStepTrace()->TraPut(4, "<E> Erreur dans KOVStepReadOffsetSurface\n");
  return E_FAIL;
}

HRESULT KOVStepImpOffsetSurface::GetOffsetSurfaceInfo(double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  return E_NOTIMPL;
}
