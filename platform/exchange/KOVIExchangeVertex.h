// KOVIExchangeVertex: a vertex of a boundary representation, standing on one point.
#pragma once
#include "KOVExport.h"
#include "KOVListVal.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeVertex : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeVertex)
 public:
  virtual HRESULT GetPoint(double point[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeVertex)
KOV_DECLARE_VAR(KOVIExchangeVertex)
