// KOVIExchangeElement: an element an output interface creates for the host.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeElement : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeElement)
};

KOV_DEFINE_IID(KOVIExchangeElement)
KOV_DECLARE_VAR(KOVIExchangeElement)
