// KOVStepImpParabola: vertex, axis and focal vector of a parabola in model units.
#include "KOVStepImpParabola.h"

#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Answers a parabola's vertex, axis and focal vector, and its ends and parameter range when
// relimited. GetParabolaData must succeed before GetParamExtents, because it stores the focal
// distance that scales the parameters.
KOVStepImpParabola::KOVStepImpParabola(DXSdaiAppInstance* instance) : KOVStepImpCurve(instance) {}

HRESULT KOVStepImpParabola::GetEndPoints(double start[3], double end[3]) {
  return IsRelimited() ? BaseEndPoints(start, end) : E_FAIL;
}

HRESULT KOVStepImpParabola::GetParamExtents(double* first, double* second) {
  // A zero focal distance means it has not been read yet, and scaling by it would collapse both
  // extents to 0.
  if (!IsRelimited() || _focal == 0.0) return E_FAIL;
  // The base values go to locals and are then scaled: with a focal distance of 2.5, the range -1
  // to 3 becomes -5 to 15.
  double a = 0.0, b = 0.0;
  const HRESULT result = BaseParamExtents(&a, &b);
  if (result != S_OK) return result;
  *first = 2.0 * a * _focal;
  *second = 2.0 * b * _focal;
  return S_OK;
}

HRESULT KOVStepImpParabola::GetParabolaData(double vertex[3], double axis[3], double focalVector[3]) try {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return E_FAIL;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  GetStepTrace()->TraPut(2, "KOVStepImpParabola GetConversionFactors(%f, %f)\n", angle, length);
  KOVStepImpFrame frame;
  double f = 0.0;
  if (!KOVStepReadParabola(instance, frame.c, frame.z, frame.x, &f, angle, length)) return E_FAIL;
  _focal = f;
  KOVStepCopy3(frame.c, vertex);
  KOVStepCopy3(frame.z, axis);
  for (int k = 0; k < 3; ++k) focalVector[k] = frame.x[k] * f;
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::ParabolaData, error);
}
