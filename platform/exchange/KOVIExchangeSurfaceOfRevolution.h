// KOVIExchangeSurfaceOfRevolution: a surface of revolution: its axis, angular range and profile curve.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeCurve.h"
#include "KOVVar.h"

// Callers read a revolved surface through this abstract interface: one call fills the axis,
// location, start and end angles and hands back the generatrix curve, while a second fills three
// more doubles.
class KOV_EXPORT KOVIExchangeSurfaceOfRevolution : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeSurfaceOfRevolution)
 public:
  virtual HRESULT GetSurfaceOfRevolutionData(double axis[3], double location[3], double* startAngle,
                                             double* endAngle, KOVIExchangeCurve_var& generatrix) = 0;
  virtual HRESULT GetSurfaceOfRevolutionInfo(double out[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeSurfaceOfRevolution)
KOV_DECLARE_VAR(KOVIExchangeSurfaceOfRevolution)
