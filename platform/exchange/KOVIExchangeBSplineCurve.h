// KOVIExchangeBSplineCurve: a B-spline curve in its expanded form: control points, full knot vector, weights.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeBSplineCurve : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeBSplineCurve)
 public:
  // knotCount = degree + controlPointCount + 1; rational and closed are 0 or 1; flag3 and flag4 are 0.
  virtual HRESULT GetBSplineInfo(int* degree, int* controlPointCount, int* knotCount, short* rational, short* closed,
                                 short* flag3, short* flag4) = 0;
  // Caller-owned arrays of 3 * controlPointCount, knotCount and controlPointCount doubles; the counts must be
  // those GetBSplineInfo answered. first is not read.
  virtual HRESULT GetBSplineData(int first, int knotCount, int controlPointCount, double* controlPoints,
                                 double* knots, double* weights) = 0;
};

KOV_DEFINE_IID(KOVIExchangeBSplineCurve)
KOV_DECLARE_VAR(KOVIExchangeBSplineCurve)
