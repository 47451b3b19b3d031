// KOVIExchangeConfigModel: a configuration model (a product concept) and its versions.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeConfigModelVersion.h"

class KOV_EXPORT KOVIExchangeConfigModel : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeConfigModel)
 public:
  virtual HRESULT GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                                KOVUnicodeString& name) = 0;
  // Appends the versions; E_FAIL when there is none.
  virtual HRESULT GetVersions(KOVListValKOVIExchangeConfigModelVersion_var& versions) = 0;
};

KOV_DEFINE_IID(KOVIExchangeConfigModel)
KOV_DECLARE_VAR(KOVIExchangeConfigModel)
