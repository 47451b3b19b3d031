// KOVIExchangeBody: one body of a boundary representation.
#pragma once
#include "KOVListVal.h"
#include "KOVVar.h"

class KOVIExchangeBody : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeBody)
};

KOV_DEFINE_IID(KOVIExchangeBody)
KOV_DECLARE_VAR(KOVIExchangeBody)
KOV_DECLARE_LISTVAL(KOVIExchangeBody_var)
