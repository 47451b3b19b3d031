// KOVStepImpBSplineCurveWithKnots: hands the host a B-spline curve as control points, full knots and weights.
#include "KOVStepImpBSplineCurveWithKnots.h"

#include "DXSdaiAppInstance.h"
#include "KOVError.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometryInternal.h"
#include "KOVTrace.h"

// Serves a B-spline curve in two steps: GetBSplineInfo checks the file and gives the array sizes,
// then GetBSplineData fills the caller's arrays. The degree remembered by the first call is
// required by the second, which reads the counts again and compares them. Knots come from the file
// unless the curve is quasi-uniform or Bezier, in which case they are computed from the degree and
// the knot count. The end knots are kept for GetParamExtents.
KOVStepImpBSplineCurveWithKnots::KOVStepImpBSplineCurveWithKnots(DXSdaiAppInstance* instance)
    : KOVStepImpCurve(instance) {
  if (instance) {
    _quasiUniform = instance->IsKindOf("QUASI_UNIFORM_CURVE") ? 1 : 0;
    _bezier = instance->IsKindOf("BEZIER_CURVE") ? 1 : 0;
    _rational = instance->IsKindOf("RATIONAL_B_SPLINE_CURVE") ? 1 : 0;
  }
}

HRESULT KOVStepImpBSplineCurveWithKnots::GetParamExtents(double* first, double* second) {
  try {
    // A relimitation takes precedence over the knots, and needs no earlier GetBSplineInfo call.
    if (IsRelimited()) return BaseParamExtents(first, second);
    // The degree stays -1 until GetBSplineInfo has succeeded once.
    if (_degree == -1) return E_FAIL;
    *first = _firstKnot;
    *second = _lastKnot;
    return S_OK;
  } catch (const KOVError& error) {
    return KOVStepCaught(KOVStepGetter::BSplineCurveParamExtents, error);
  }
}

bool KOVStepImpBSplineCurveWithKnots::ReadCounts(int& degree, int& controlPoints, int& closed, bool all) const {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  int selfIntersect = 0;
  if (!KOVStepReadBSplineCurveInfo(instance, &degree, &controlPoints, &closed, &selfIntersect)) return false;
  // A curve of degree d needs at least d + 1 control points, which also keeps the knot count below twice the
  // number of points the file holds.
  if (degree >= controlPoints) return false;
  if (!all) return true;
  // Full knot count with repeats written out: degree 3 with 7 control points needs 11 knots.
  const int knots = degree + controlPoints + 1;
  // Null output arrays ask the readers for a check only. Synthesised forms have no knots in the
  // file to check.
  if (!_quasiUniform && !_bezier && !KOVStepReadBSplineCurveKnotVector(instance, knots, nullptr)) return false;
  return !_rational || KOVStepReadBSplineCurveWeights(instance, controlPoints, nullptr);
}

HRESULT KOVStepImpBSplineCurveWithKnots::GetBSplineInfo(int* degree, int* controlPointCount, int* knotCount,
                                                        short* rational, short* closed, short* flag3,
                                                        short* flag4) {
  GetStepTrace()->TraPut(8, "Start KOVStepImpBSplineCurveWithKnots::GetBSplineInfo\n");
  if (!GetSdaiInstance()) return E_FAIL;
  int d = 0, m = 0, isClosed = 0;
  if (!ReadCounts(d, m, isClosed, true)) return E_FAIL;
  // Stored only after all checks pass, since GetBSplineData takes it as proof of a successful
  // call.
  _degree = d;
  *degree = d;
  *controlPointCount = m;
  *knotCount = d + m + 1;
  *rational = static_cast<short>(_rational);
  *closed = static_cast<short>(isClosed ? 1 : 0);
  *flag3 = 0;
  *flag4 = 0;
  GetStepTrace()->TraPut(8, "End KOVStepImpBSplineCurveWithKnots::GetBSplineInfo\n");
  return S_OK;
}

// End knots have multiplicity d + 1 and inner ones d. For d = 3 and n = 11 the result is 0 four
// times, 1 three times and 2 four times.
void KOVStepImpBSplineCurveWithKnots::FillBezierKnots(int d, int n, double* knots) {
  for (int j = 0; j <= d; ++j) knots[j] = 0.0;
  int k = d + 1;
  double v = 1.0;
  while (k < n - d - 1) {
    for (int j = 0; j < d; ++j) knots[k + j] = v;
    k += d;
    v += 1.0;
  }
  for (int j = n - d - 1; j < n; ++j) knots[j] = v;
}

// Inner knots are single and one apart, and the ends are repeated d + 1 times. For d = 3 and n =
// 10 the result is -4 four times, -3, -2, then -1 four times.
void KOVStepImpBSplineCurveWithKnots::FillQuasiUniformKnots(int d, int n, double* knots) {
  for (int j = 0; j <= d; ++j) knots[j] = -(d + 1.0);
  int k = d + 1;
  double v = -d;
  while (k < n - d - 1) {
    knots[k] = v;
    k += 1;
    v += 1.0;
  }
  for (int j = n - d - 1; j < n; ++j) knots[j] = v;
}

HRESULT KOVStepImpBSplineCurveWithKnots::GetBSplineData(int, int knotCount, int controlPointCount,
                                                        double* controlPoints, double* knots, double* weights) {
  GetStepTrace()->TraPut(8, "Start KOVStepImpBSplineCurveWithKnots::GetBSplineData\n");
  try {
    DXSdaiAppInstance* instance = GetSdaiInstance();
    if (!instance || !controlPoints || !knots || !weights) return E_FAIL;
    // The counts the caller sized its arrays with must be the file's; nothing is written otherwise.
    int d = 0, m = 0, closed = 0;
    // The knots and weights are checked again as they are written.
    if (_degree < 1 || !ReadCounts(d, m, closed, false) || d != _degree || m != controlPointCount ||
        knotCount != d + m + 1)
      return E_FAIL;
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    // From this point a failure can leave the caller's arrays partly filled.
    if (!KOVStepReadBSplineCurveControlPoints(instance, m, controlPoints, angle, length)) return E_FAIL;
    if (_quasiUniform)
      FillQuasiUniformKnots(d, knotCount, knots);
    else if (_bezier)
      FillBezierKnots(d, knotCount, knots);
    else if (!KOVStepReadBSplineCurveKnotVector(instance, knotCount, knots))
      return E_FAIL;
    // Taken from the filled array, so computed knots count as well: the Bezier case of degree 3
    // with 7 points gives 0 and 2.
    _firstKnot = knots[0];
    _lastKnot = knots[knotCount - 1];
    // A curve that is not rational gets unit weights; a rational one has them overwritten by the
    // file's.
    for (int j = 0; j < m; ++j) weights[j] = 1.0;
    if (_rational && !KOVStepReadBSplineCurveWeights(instance, m, weights)) return E_FAIL;
  } catch (const KOVError& error) {
    return KOVStepCaught(KOVStepGetter::BSplineCurveData, error);
  }
  GetStepTrace()->TraPut(8, "End KOVStepImpBSplineCurveWithKnots::GetBSplineData\n");
  return S_OK;
}
