// KOVIExchangeIdProperty: the unique identifier and version of an exchanged element.
#pragma once
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeIdProperty : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeIdProperty)
 public:
  virtual HRESULT GetElementUniqueId(KOVUnicodeString& id) = 0;
  virtual HRESULT GetElementVersionNumber(int& version) = 0;
};

KOV_DEFINE_IID(KOVIExchangeIdProperty)
KOV_DECLARE_VAR(KOVIExchangeIdProperty)
