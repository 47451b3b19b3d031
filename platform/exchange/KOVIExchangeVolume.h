// KOVIExchangeVolume: a solid: its outer shell followed by its voids.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeShell.h"
#include "KOVListVal.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeVolume : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeVolume)
 public:
  // Owned by the solid.
  virtual KOVListValKOVIExchangeShell_var* EnumShells() = 0;
  virtual HRESULT GetGVP(double centroid[3], double* volume, double* area) = 0;
};

KOV_DEFINE_IID(KOVIExchangeVolume)
KOV_DECLARE_VAR(KOVIExchangeVolume)
