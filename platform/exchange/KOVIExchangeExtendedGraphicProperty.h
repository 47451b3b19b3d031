// KOVIExchangeExtendedGraphicProperty: transparency and further display properties of an element.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

// Hands out display properties through variables the caller supplies, while the HRESULT carries
// only the outcome. The virtual base lets one element class implement this beside other interfaces
// and still hold a single KOVBaseUnknown.
class KOV_EXPORT KOVIExchangeExtendedGraphicProperty : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeExtendedGraphicProperty)
 public:
  // 0 opaque, 1 fully transparent.
  virtual HRESULT GetTransparency(double& transparency) = 0;
  virtual HRESULT GetEdgeColor(double* red, double* green, double* blue) = 0;
  // Keep the id in 64 bits: a value above 2147483647 does not fit a 32-bit int.
  virtual HRESULT GetId64(long long* id) = 0;
  virtual HRESULT GetBehaviorAttributes(int& first, int& second, int& third) = 0;
};

KOV_DEFINE_IID(KOVIExchangeExtendedGraphicProperty)
KOV_DECLARE_VAR(KOVIExchangeExtendedGraphicProperty)
