// KOVIExchangeConfigVariantClassRelationship: a model version's use of a variant class.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeConfigVariantClass.h"

class KOV_EXPORT KOVIExchangeConfigVariantClassRelationship : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeConfigVariantClassRelationship)
 public:
  // optional: 1 when the version may go without a variant of the class (the item may be null).
  virtual HRESULT IsOptional(void* item, int& optional) = 0;
  virtual HRESULT GetVariantClass(KOVIExchangeConfigVariantClass_var& variantClass) = 0;
};

KOV_DEFINE_IID(KOVIExchangeConfigVariantClassRelationship)
KOV_DECLARE_VAR(KOVIExchangeConfigVariantClassRelationship)
KOV_DECLARE_LISTVAL(KOVIExchangeConfigVariantClassRelationship_var)
