// KOVStepImpBSplineCurveWithKnots: a B-spline curve (with knots, quasi-uniform or Bezier, rational or not).
#pragma once
#include "KOVIExchangeBSplineCurve.h"
#include "KOVStepImpCurve.h"

class KOVStepImpBSplineCurveWithKnots : public KOVStepImpCurve, public KOVIExchangeBSplineCurve {
  KOV_EXTENDS(KOVStepImpBSplineCurveWithKnots, KOVStepImpCurve, KOVIExchangeBSplineCurve)
 public:
  explicit KOVStepImpBSplineCurveWithKnots(DXSdaiAppInstance* instance);

  // The relimitation when there is one; otherwise E_FAIL before GetBSplineInfo, the first and last knot after.
  HRESULT GetParamExtents(double* first, double* second) override;
  HRESULT GetBSplineInfo(int* degree, int* controlPointCount, int* knotCount, short* rational, short* closed,
                         short* flag3, short* flag4) override;
  HRESULT GetBSplineData(int first, int knotCount, int controlPointCount, double* controlPoints, double* knots,
                         double* weights) override;

  // The knots of the synthesised forms, written into n entries for degree d (d >= 1, n >= 2d + 2).
  static void FillBezierKnots(int d, int n, double* knots);
  static void FillQuasiUniformKnots(int d, int n, double* knots);

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeBSplineCurve::ClassIID(); }

 private:
  // The degree and control-point count of the file, checked against each other, and with all against the
  // knots and the weights.
  bool ReadCounts(int& degree, int& controlPoints, int& closed, bool all) const;

  int _quasiUniform = 0;
  int _bezier = 0;
  int _rational = 0;
  int _degree = -1;
  double _firstKnot = 0.0;
  double _lastKnot = 0.0;
};
