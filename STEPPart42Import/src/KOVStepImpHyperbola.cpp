// KOVStepImpHyperbola: placement and semi-axes of a hyperbola in model units.
#include "KOVStepImpHyperbola.h"

#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometryInternal.h"
#include "KOVTrace.h"

// Answers a hyperbola's placement and semi-axes, and its ends and parameter range when the curve
// is relimited. The data getter fetches the conversion factors first and hands them to the reader,
// so that the values come back already converted. A KOVError caught on the way goes to
// KOVStepCaught, whose row for this getter answers E_FAIL.
KOVStepImpHyperbola::KOVStepImpHyperbola(DXSdaiAppInstance* instance) : KOVStepImpCurve(instance) {}

HRESULT KOVStepImpHyperbola::GetEndPoints(double start[3], double end[3]) {
  return IsRelimited() ? BaseEndPoints(start, end) : E_FAIL;
}

HRESULT KOVStepImpHyperbola::GetParamExtents(double* first, double* second) {
  return IsRelimited() ? BaseParamExtents(first, second) : E_FAIL;
}

HRESULT KOVStepImpHyperbola::GetHyperbolaData() {
  GetStepTrace()->TraPut(6, "KOVStepImpHyperbola::GetHyperbolaData; NOT IMPLEMENTED \n");
  return E_NOTIMPL;
}

HRESULT KOVStepImpHyperbola::GetHyperbolaData2(double centre[3], double axis[3], double refDirection[3],
                                               double* semiAxis, double* semiImagAxis) try {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return E_FAIL;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  GetStepTrace()->TraPut(2, "KOVStepImpHyperbola GetConversionFactors(%f, %f)\n", angle, length);
  KOVStepImpFrame frame;
  double a = 0.0, b = 0.0;
  // The reader fills locals, so a failed or interrupted read leaves the caller's five outputs as
  // they were; they are written together after success.
  if (!KOVStepReadHyperbola(instance, frame.c, frame.z, frame.x, &a, &b, angle, length)) return E_FAIL;
  KOVStepCopy3(frame.c, centre);
  KOVStepCopy3(frame.z, axis);
  KOVStepCopy3(frame.x, refDirection);
  *semiAxis = a;
  *semiImagAxis = b;
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::HyperbolaData, error);
}
