// KOVStepImpSurfaceOfExtrusion: direction, limits and profile curve of a surface of linear extrusion.
#include "KOVStepImpSurfaceOfExtrusion.h"

#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Reads a linear extrusion and presents it as a direction, two fixed limits and a profile curve.
// The read yields the instance of the swept curve, which the mapping then turns into a curve
// element under the same conversion factors as the surface.
KOVStepImpSurfaceOfExtrusion::KOVStepImpSurfaceOfExtrusion(DXSdaiAppInstance* instance)
    : KOVStepImpSurface(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp Surface Of Extrusion...\n");
}

KOVStepImpSurfaceOfExtrusion::~KOVStepImpSurfaceOfExtrusion() {
  GetStepTrace()->TraPut(8, "Destructor KOVStep Imp Surface Of Extrusion...\n");
}

HRESULT KOVStepImpSurfaceOfExtrusion::GetTabulatedCylinderData(double direction[3], double* limit1, double* limit2,
                                                               KOVIExchangeCurve_var& generatrix) {
  GetStepTrace()->TraPut(8, "Start KOVStepImpSurfaceOfExtrusion::GetTabulatedCylinderData\n");
  HRESULT result = S_OK;
  if (DXSdaiAppInstance* instance = GetSdaiInstance()) {
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    DXSdaiAppInstance* sweptCurve = nullptr;
    double vector[3] = {0.0, 0.0, 0.0};
    // The vector is read into a local, so a failure leaves the caller's direction, limits and
    // profile unchanged.
    if (!KOVStepReadSurfaceOfExtrusion(instance, &sweptCurve, vector, angle, length)) return E_FAIL;
    for (int k = 0; k < 3; ++k) direction[k] = vector[k];
    *limit1 = -1e50;
    *limit2 = 1e50;
    GetStepTrace()->TraPut(8, "KOVStepImpSurfaceOfExtrusion : Limit1 = %lf Limit2 = %lf\n", *limit1, *limit2);
    // Built last: direction and limits are already delivered when no curve element comes back, and
    // S_FALSE marks that partial result. It still passes a SUCCEEDED test, so callers have to
    // check the handle.
    generatrix = InternalMapping()->Construct(sweptCurve, angle, length, this);
    if (!generatrix) result = S_FALSE;
  }
  GetStepTrace()->TraPut(8, "End KOVStepImpSurfaceOfExtrusion::GetTabulatedCylinderData\n");
  return result;
}

// The output is zeroed although the query is not supported, so the caller never reads
// uninitialised values.
HRESULT KOVStepImpSurfaceOfExtrusion::GetTabulatedCylinderInfo(double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  return E_NOTIMPL;
}

HRESULT KOVStepImpSurfaceOfExtrusion::GetActiveGeneratrixTrim(KOVBaseUnknown_var& trim) {
  trim = nullptr;
  return E_NOTIMPL;
}
