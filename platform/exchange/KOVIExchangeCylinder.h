// KOVIExchangeCylinder: a cylinder as origin, axis and radius.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeCylinder : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeCylinder)
 public:
  // support is released and returned empty.
  virtual HRESULT GetCylinderData(double origin[3], double axis[3], double* radius, KOVBaseUnknown_var& support) = 0;
  virtual HRESULT GetCylinderInfo(double out[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeCylinder)
KOV_DECLARE_VAR(KOVIExchangeCylinder)
