// KOVIExchangeProgressTask: a task the host runs through one call.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeProgressTask : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProgressTask)
 public:
  virtual HRESULT PerformDXTask() = 0;
};

KOV_DEFINE_IID(KOVIExchangeProgressTask)
KOV_DECLARE_VAR(KOVIExchangeProgressTask)
