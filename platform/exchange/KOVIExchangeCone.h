// KOVIExchangeCone: a cone as origin, axis, radius at the origin and semi-angle, and its reference direction.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeCone : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeCone)
 public:
  // Angles in radians; support is released and returned empty.
  virtual HRESULT GetConeData(double origin[3], double axis[3], double* radius, double* semiAngle, int* flag,
                              double* startAngle, double* endAngle, KOVBaseUnknown_var& support) = 0;
  virtual HRESULT IsAxisDirect(int* direct) = 0;
  virtual HRESULT GetConeData(double refDirection[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeCone)
KOV_DECLARE_VAR(KOVIExchangeCone)
