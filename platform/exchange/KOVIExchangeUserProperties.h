// KOVIExchangeUserProperties: user-defined attributes of an exchanged object.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeUserProperties : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeUserProperties)
 public:
  // Appends parallel lists: names, values, value types, values with their unit, unit names.
  virtual HRESULT GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                    KOVListValKOVUnicodeString& types, KOVListValKOVUnicodeString& valuesWithUnit,
                                    KOVListValKOVUnicodeString& unitNames) = 0;
};

KOV_DEFINE_IID(KOVIExchangeUserProperties)
KOV_DECLARE_VAR(KOVIExchangeUserProperties)
