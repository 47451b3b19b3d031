// KOVIExchangeTabulatedCylinder: a surface of linear extrusion: its direction, limits and profile curve.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeCurve.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeTabulatedCylinder : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeTabulatedCylinder)
 public:
  virtual HRESULT GetTabulatedCylinderData(double direction[3], double* limit1, double* limit2,
                                           KOVIExchangeCurve_var& generatrix) = 0;
  virtual HRESULT GetTabulatedCylinderInfo(double out[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeTabulatedCylinder)
KOV_DECLARE_VAR(KOVIExchangeTabulatedCylinder)
