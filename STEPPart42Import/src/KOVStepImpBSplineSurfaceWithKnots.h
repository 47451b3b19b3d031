// KOVStepImpBSplineSurfaceWithKnots: a B-spline surface (with knots, quasi-uniform or Bezier, rational or not).
#pragma once
#include "KOVIExchangeBSplineSurface.h"
#include "KOVStepImpSurface.h"

class KOVStepImpBSplineSurfaceWithKnots : public KOVStepImpSurface, public KOVIExchangeBSplineSurface {
  KOV_EXTENDS(KOVStepImpBSplineSurfaceWithKnots, KOVStepImpSurface, KOVIExchangeBSplineSurface)
 public:
  explicit KOVStepImpBSplineSurfaceWithKnots(DXSdaiAppInstance* instance);

  HRESULT GetBSplineInfo(int degree[2], int controlPointCount[2], int knotCount[2], short* rational,
                         short closed[2], short* flag3, short* flag4, KOVBaseUnknown_var& support) override;
  HRESULT GetBSplineData(int first, int uKnotCount, int vKnotCount, int controlPointCount, double* controlPoints,
                         double* uKnots, double* vKnots, double* weights, KOVBaseUnknown_var& support) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeBSplineSurface::ClassIID(); }

 private:
  struct Counts {
    int uDegree = 0, vDegree = 0, nU = 0, nV = 0, uClosed = 0, vClosed = 0;
  };
  // The degrees and the grid size of the file, checked against each other, and with all against the rows,
  // the knots and the weights.
  bool ReadCounts(Counts& counts, bool all) const;

  int _quasiUniform = 0;
  int _bezier = 0;
  int _rational = 0;
  int _uDegree = 0;
  int _vDegree = 0;
};
