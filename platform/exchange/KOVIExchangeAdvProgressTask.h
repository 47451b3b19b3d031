// KOVIExchangeAdvProgressTask: the host's progress display that an import advances.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeAdvProgressTask : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeAdvProgressTask)
 public:
  // Advances the display by the given number of steps.
  virtual HRESULT NotifyProgress(int steps) = 0;
  // Announces how many steps the work will take.
  virtual HRESULT SetNumberOfSteps(int count) = 0;
};

KOV_DEFINE_IID(KOVIExchangeAdvProgressTask)
KOV_DECLARE_VAR(KOVIExchangeAdvProgressTask)
