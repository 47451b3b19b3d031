// KOVIExchangeGroupProperty: the names of the groups an exchanged element belongs to.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeGroupProperty : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeGroupProperty)
 public:
  // The list stays owned by the element; null when the element is in no group.
  virtual HRESULT GetGroupsNames(KOVListValKOVUnicodeString*& names) = 0;
};

KOV_DEFINE_IID(KOVIExchangeGroupProperty)
KOV_DECLARE_VAR(KOVIExchangeGroupProperty)
