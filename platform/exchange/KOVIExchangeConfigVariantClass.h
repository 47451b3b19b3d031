// KOVIExchangeConfigVariantClass: a class of variants (a category of options) and its variants.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeConfigVariantRelationship.h"

class KOV_EXPORT KOVIExchangeConfigVariantClass : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeConfigVariantClass)
 public:
  // The fifth text is the host's and is not written; exclusive: at most one variant of the class applies.
  virtual HRESULT GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                                KOVUnicodeString& name, KOVUnicodeString& unused, bool& exclusive) = 0;
  virtual HRESULT GetIdentifier(KOVUnicodeString& id) = 0;
  // Appends the links to the variants; E_FAIL when there is none.
  virtual HRESULT GetVariantRelationships(KOVListValKOVIExchangeConfigVariantRelationship_var& relationships) = 0;
};

KOV_DEFINE_IID(KOVIExchangeConfigVariantClass)
KOV_DECLARE_VAR(KOVIExchangeConfigVariantClass)
