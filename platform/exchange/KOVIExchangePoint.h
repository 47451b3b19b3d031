// KOVIExchangePoint: a point element.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

// Gives a point's three coordinates through one query.
class KOV_EXPORT KOVIExchangePoint : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePoint)
 public:
  // The array parameter is really a pointer, so the caller must supply room for three doubles.
  virtual HRESULT GetPointData(double point[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangePoint)
KOV_DECLARE_VAR(KOVIExchangePoint)
