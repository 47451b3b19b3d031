// KOVIExchangeBSplineSurface: a B-spline surface in its expanded form: control grid, full knot vectors, weights.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeBSplineSurface : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeBSplineSurface)
 public:
  // Index 0 is u, 1 is v; knotCount[i] = degree[i] + controlPointCount[i] + 1; flag3 and flag4 are 0.
  // support is released and returned empty.
  virtual HRESULT GetBSplineInfo(int degree[2], int controlPointCount[2], int knotCount[2], short* rational,
                                 short closed[2], short* flag3, short* flag4, KOVBaseUnknown_var& support) = 0;
  // Caller-owned arrays: 3 * controlPointCount points (point (i, j) at i + j * nU), the two knot vectors and
  // controlPointCount weights; the counts must be those GetBSplineInfo answered (controlPointCount = nU * nV).
  virtual HRESULT GetBSplineData(int first, int uKnotCount, int vKnotCount, int controlPointCount,
                                 double* controlPoints, double* uKnots, double* vKnots, double* weights,
                                 KOVBaseUnknown_var& support) = 0;
};

KOV_DEFINE_IID(KOVIExchangeBSplineSurface)
KOV_DECLARE_VAR(KOVIExchangeBSplineSurface)
