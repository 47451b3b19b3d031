// KOVIExchangeCurve: what every curve element answers: its relimitation and the interface of its kind.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeCurve : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeCurve)
 public:
  virtual HRESULT GetEndPoints(double start[3], double end[3]) = 0;
  virtual HRESULT GetParamExtents(double* first, double* second) = 0;
  virtual HRESULT GetCurveParametrization() = 0;
  // The id of the curve's own interface (KOVIExchangeLine, KOVIExchangeCircle, ...).
  virtual HRESULT GetCurveType(KOVIID* id) = 0;
};

KOV_DEFINE_IID(KOVIExchangeCurve)
KOV_DECLARE_VAR(KOVIExchangeCurve)
