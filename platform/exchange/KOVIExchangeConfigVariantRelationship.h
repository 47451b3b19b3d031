// KOVIExchangeConfigVariantRelationship: the link from a variant class to one of its variants.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeConfigVariant.h"

class KOV_EXPORT KOVIExchangeConfigVariantRelationship : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeConfigVariantRelationship)
 public:
  // A flag of the link for the item (which may be null).
  virtual HRESULT GetFlag(void* item, bool& flag) = 0;
  virtual HRESULT GetVariant(KOVIExchangeConfigVariant_var& variant) = 0;
  virtual HRESULT GetIdentifier(KOVUnicodeString& id) = 0;
};

KOV_DEFINE_IID(KOVIExchangeConfigVariantRelationship)
KOV_DECLARE_VAR(KOVIExchangeConfigVariantRelationship)
KOV_DECLARE_LISTVAL(KOVIExchangeConfigVariantRelationship_var)
