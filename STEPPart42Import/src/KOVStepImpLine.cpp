// KOVStepImpLine: origin and direction of a line read from its LINE or from two points.
#include "KOVStepImpLine.h"

#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Answers a line's origin and direction from one of two sources. After SetLineData the two given
// points are used and the element's own instance is not consulted; otherwise the line is read from
// that instance.
KOVStepImpLine::KOVStepImpLine(DXSdaiAppInstance* instance) : KOVStepImpCurve(instance) {}
KOVStepImpLine::KOVStepImpLine() = default;

void KOVStepImpLine::SetLineData(DXSdaiAppInstance* first, DXSdaiAppInstance* second) {
  _first = first;
  _second = second;
  _twoPoints = 1;
}

HRESULT KOVStepImpLine::GetLineData(double origin[3], double direction[3]) try {
  double angle = 1.0, length = 1.0;
  if (_twoPoints) {
    GetConversionFactors(&angle, &length);
    double p[3], q[3];
    // The null tests come first, so a missing point gives E_FAIL before either read is tried.
    if (!_first || !_second || !KOVStepReadCartesianPoint(_first, p, angle, length) ||
        !KOVStepReadCartesianPoint(_second, q, angle, length))
      return E_FAIL;
    for (int k = 0; k < 3; ++k) {
      origin[k] = p[k];
      // The difference is not normalised: points (1,2,3) and (4,6,3) give (3,4,0), of length 5.
      // Coincident points give a zero direction and still S_OK.
      direction[k] = q[k] - p[k];
    }
    return S_OK;
  }
  GetStepTrace()->TraPut(8, "Start KOVStepImpLine::GetLineData\n");
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return E_FAIL;
  GetConversionFactors(&angle, &length);
  double o[3] = {0.0, 0.0, 0.0}, d[3] = {0.0, 0.0, 0.0};
  if (!KOVStepReadLine(instance, o, d, angle, length)) return E_FAIL;
  for (int k = 0; k < 3; ++k) {
    origin[k] = o[k];
    direction[k] = d[k];
  }
  GetStepTrace()->TraPut(8, "End KOVStepImpLine::GetLineData\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::LineData, error);
}
