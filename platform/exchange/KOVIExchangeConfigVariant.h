// KOVIExchangeConfigVariant: one variant (an option) of a variant class.
#pragma once
#include "KOVExport.h"
#include "KOVListVal.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeConfigVariant : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeConfigVariant)
 public:
  // The fifth text is the host's and is not written.
  virtual HRESULT GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                                KOVUnicodeString& name, KOVUnicodeString& unused) = 0;
  virtual HRESULT GetIdentifier(KOVUnicodeString& id) = 0;
};

KOV_DEFINE_IID(KOVIExchangeConfigVariant)
KOV_DECLARE_VAR(KOVIExchangeConfigVariant)
