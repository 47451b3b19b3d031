// KOVIExchangeSphere: a sphere as centre, radius and axis, and its reference direction.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeSphere : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeSphere)
 public:
  // support is released and returned empty.
  virtual HRESULT GetSphereData(double centre[3], double* radius, double axis[3], KOVBaseUnknown_var& support) = 0;
  virtual HRESULT GetSphereInfo(double refDirection[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeSphere)
KOV_DECLARE_VAR(KOVIExchangeSphere)
