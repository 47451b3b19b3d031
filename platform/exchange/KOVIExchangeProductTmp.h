// KOVIExchangeProductTmp: the kinematic mechanisms a product carries.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVVar.h"

// Lists a product's mechanisms as general KOVIExchangeRepresentation handles, so their type and
// name are read in the same way as for other representations.
class KOV_EXPORT KOVIExchangeProductTmp : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProductTmp)
 public:
  virtual HRESULT GetMechanismRepresentations(KOVListValKOVIExchangeRepresentation_var& mechanisms) = 0;
};

KOV_DEFINE_IID(KOVIExchangeProductTmp)
KOV_DECLARE_VAR(KOVIExchangeProductTmp)
