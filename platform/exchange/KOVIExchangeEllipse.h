// KOVIExchangeEllipse: an ellipse as centre, major and minor directions and radii.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeEllipse : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeEllipse)
 public:
  virtual HRESULT GetEllipseData(double centre[3], double majorDirection[3], double minorDirection[3],
                                 double* majorRadius, double* minorRadius) = 0;
  virtual HRESULT GetEllipseInfo() = 0;
};

KOV_DEFINE_IID(KOVIExchangeEllipse)
KOV_DECLARE_VAR(KOVIExchangeEllipse)
