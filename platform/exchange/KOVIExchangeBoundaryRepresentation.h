// KOVIExchangeBoundaryRepresentation: the bodies and the flat element list of a part's geometry.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeBody.h"
#include "KOVListVal.h"
#include "KOVVar.h"

KOV_DECLARE_LISTVAL(KOVBaseUnknown_var)

class KOV_EXPORT KOVIExchangeBoundaryRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeBoundaryRepresentation)
 public:
  // Both lists stay owned by the representation; null when it has none.
  virtual KOVListValKOVIExchangeBody_var* GetBodies() = 0;
  virtual KOVListValKOVBaseUnknown_var* GetListOfElements() = 0;
};

KOV_DEFINE_IID(KOVIExchangeBoundaryRepresentation)
KOV_DECLARE_VAR(KOVIExchangeBoundaryRepresentation)
