// KOVIExchangeConfigModelVersion: one version of a configuration model and the variant classes it uses.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeConfigVariantClassRelationship.h"

class KOV_EXPORT KOVIExchangeConfigModelVersion : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeConfigModelVersion)
 public:
  virtual HRESULT GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                                KOVUnicodeString& name) = 0;
  // Appends the version's uses of variant classes; E_FAIL when there is none.
  virtual HRESULT GetVariantClassRelationships(
      KOVListValKOVIExchangeConfigVariantClassRelationship_var& relationships) = 0;
};

KOV_DEFINE_IID(KOVIExchangeConfigModelVersion)
KOV_DECLARE_VAR(KOVIExchangeConfigModelVersion)
KOV_DECLARE_LISTVAL(KOVIExchangeConfigModelVersion_var)
