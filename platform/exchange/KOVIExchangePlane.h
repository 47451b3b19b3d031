// KOVIExchangePlane: a plane as origin and normal.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangePlane : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePlane)
 public:
  // support is released and returned empty.
  virtual HRESULT GetPlaneData(double origin[3], double normal[3], KOVBaseUnknown_var& support) = 0;
};

KOV_DEFINE_IID(KOVIExchangePlane)
KOV_DECLARE_VAR(KOVIExchangePlane)
