// KOVIExchangeLine: a line as an origin and a direction vector.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeLine : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeLine)
 public:
  virtual HRESULT GetLineData(double origin[3], double direction[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeLine)
KOV_DECLARE_VAR(KOVIExchangeLine)
