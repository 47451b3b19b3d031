// KOVIExchangePLMProperties: the PLM type and typed attributes of an exchanged object.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangePLMProperties : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePLMProperties)
 public:
  // Parallel lists of names, values and value types.
  virtual HRESULT GetPLMObjectAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                         KOVListValKOVUnicodeString& types) = 0;
  virtual HRESULT GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString& list) = 0;
};

KOV_DEFINE_IID(KOVIExchangePLMProperties)
KOV_DECLARE_VAR(KOVIExchangePLMProperties)
