// KOVStepImpBSplineSurfaceWithKnots: hands the host a B-spline surface as its grid, full knots and weights.
#include "KOVStepImpBSplineSurfaceWithKnots.h"

#include "DXSdaiAppInstance.h"
#include "KOVError.h"
#include "KOVStepImpBSplineCurveWithKnots.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometryInternal.h"
#include "KOVTrace.h"

// Serves a B-spline surface in two steps, as the curve class does: GetBSplineInfo validates the
// file and gives the array sizes, then GetBSplineData fills the arrays. The degrees kept by the
// first call tie the second to it, and both obtain their counts through ReadCounts. Computed knots
// come from the static fill functions of the curve class, applied once per direction, so both
// classes share one knot convention. Points and weights are handled as a single array of nU * nV
// entries.
KOVStepImpBSplineSurfaceWithKnots::KOVStepImpBSplineSurfaceWithKnots(DXSdaiAppInstance* instance)
    : KOVStepImpSurface(instance) {
  if (instance) {
    _quasiUniform = instance->IsKindOf("QUASI_UNIFORM_SURFACE") ? 1 : 0;
    _bezier = instance->IsKindOf("BEZIER_SURFACE") ? 1 : 0;
    _rational = instance->IsKindOf("RATIONAL_B_SPLINE_SURFACE") ? 1 : 0;
  }
}

bool KOVStepImpBSplineSurfaceWithKnots::ReadCounts(Counts& c, bool all) const {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  int selfIntersect = 0;
  if (!KOVStepReadBSplineSurfaceInfo(instance, &c.uDegree, &c.vDegree, &c.nU, &c.nV, &c.uClosed, &c.vClosed,
                                     &selfIntersect))
    return false;
  // Every row must hold nV points, so that nU * nV is bounded by the points the file holds; a degree needs at
  // least one point more in its direction, which bounds the knot counts likewise.
  if (c.uDegree >= c.nU || c.vDegree >= c.nV) return false;
  // The short form is enough for GetBSplineData, whose readers repeat the remaining checks while
  // writing.
  if (!all) return true;
  // Without an output array no coordinate is stored, so the conversion factors do not matter and
  // 1.0 is passed.
  if (!KOVStepReadBSplineSurfaceControlPoints(instance, c.nU, c.nV, nullptr, 1.0, 1.0)) return false;
  // Quasi-uniform and Bezier surfaces have their knots computed, so the file is not asked for any.
  if (!_quasiUniform && !_bezier &&
      !KOVStepReadBSplineSurfaceKnotVectors(instance, c.uDegree + c.nU + 1, nullptr, c.vDegree + c.nV + 1, nullptr))
    return false;
  return !_rational || KOVStepReadBSplineSurfaceWeights(instance, c.nU, c.nV, nullptr);
}

HRESULT KOVStepImpBSplineSurfaceWithKnots::GetBSplineInfo(int degree[2], int controlPointCount[2], int knotCount[2],
                                                          short* rational, short closed[2], short* flag3,
                                                          short* flag4, KOVBaseUnknown_var& support) {
  // Cleared first, so that the caller finds no support on any return path.
  support = nullptr;
  GetStepTrace()->TraPut(8, "Start KOVStepImpBSplineSurfaceWithKnots::GetBSplineInfo\n");
  if (!GetSdaiInstance()) return E_FAIL;
  Counts c;
  if (!ReadCounts(c, true)) return E_FAIL;
  // Kept only when every check has passed; until then the degrees are 0 and GetBSplineData refuses
  // to run.
  _uDegree = c.uDegree;
  _vDegree = c.vDegree;
  degree[0] = c.uDegree;
  degree[1] = c.vDegree;
  controlPointCount[0] = c.nU;
  controlPointCount[1] = c.nV;
  // Each direction has its own count: degrees 3 and 2 on a grid of 5 by 4 points give 9 and 7
  // knots for 20 control points.
  knotCount[0] = c.uDegree + c.nU + 1;
  knotCount[1] = c.vDegree + c.nV + 1;
  *rational = static_cast<short>(_rational);
  closed[0] = static_cast<short>(c.uClosed ? 1 : 0);
  closed[1] = static_cast<short>(c.vClosed ? 1 : 0);
  *flag3 = 0;
  *flag4 = 0;
  GetStepTrace()->TraPut(8, "End KOVStepImpBSplineSurfaceWithKnots::GetBSplineInfo\n");
  return S_OK;
}

HRESULT KOVStepImpBSplineSurfaceWithKnots::GetBSplineData(int, int uKnotCount, int vKnotCount, int controlPointCount,
                                                          double* controlPoints, double* uKnots, double* vKnots,
                                                          double* weights, KOVBaseUnknown_var& support) {
  support = nullptr;
  GetStepTrace()->TraPut(8, "Start KOVStepImpBSplineSurfaceWithKnots::GetBSplineData\n");
  try {
    DXSdaiAppInstance* instance = GetSdaiInstance();
    if (!instance || !controlPoints || !uKnots || !vKnots || !weights) return E_FAIL;
    // The counts the caller sized its arrays with must be the file's; nothing is written otherwise.
    Counts c;
    // The grid, the knots and the weights are checked again as they are written.
    if (_uDegree < 1 || _vDegree < 1 || !ReadCounts(c, false) || c.uDegree != _uDegree ||
        c.vDegree != _vDegree ||
        uKnotCount != c.uDegree + c.nU + 1 || vKnotCount != c.vDegree + c.nV + 1 ||
        static_cast<long long>(controlPointCount) != static_cast<long long>(c.nU) * c.nV)
      return E_FAIL;
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    // The size checks are over, so a later failure may leave some arrays already written.
    if (!KOVStepReadBSplineSurfaceControlPoints(instance, c.nU, c.nV, controlPoints, angle, length)) return E_FAIL;
    // The same order of cases as in ReadCounts: what was not checked there must not be read from
    // the file here.
    if (_quasiUniform) {
      KOVStepImpBSplineCurveWithKnots::FillQuasiUniformKnots(c.uDegree, uKnotCount, uKnots);
      KOVStepImpBSplineCurveWithKnots::FillQuasiUniformKnots(c.vDegree, vKnotCount, vKnots);
    } else if (_bezier) {
      KOVStepImpBSplineCurveWithKnots::FillBezierKnots(c.uDegree, uKnotCount, uKnots);
      KOVStepImpBSplineCurveWithKnots::FillBezierKnots(c.vDegree, vKnotCount, vKnots);
    } else if (!KOVStepReadBSplineSurfaceKnotVectors(instance, uKnotCount, uKnots, vKnotCount, vKnots)) {
      return E_FAIL;
    }
    // Unit weights cover surfaces that are not rational; for rational ones the reader replaces
    // them.
    for (int j = 0; j < controlPointCount; ++j) weights[j] = 1.0;
    if (_rational && !KOVStepReadBSplineSurfaceWeights(instance, c.nU, c.nV, weights)) return E_FAIL;
  } catch (const KOVError& error) {
    return KOVStepCaught(KOVStepGetter::BSplineSurfaceData, error);
  }
  GetStepTrace()->TraPut(8, "End KOVStepImpBSplineSurfaceWithKnots::GetBSplineData\n");
  return S_OK;
}
