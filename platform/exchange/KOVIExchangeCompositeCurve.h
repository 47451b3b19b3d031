// KOVIExchangeCompositeCurve: a composite curve as the list of its segments.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeCompositeCurveSegment.h"
#include "KOVListVal.h"
#include "KOVVar.h"

KOV_DECLARE_LISTVAL(KOVIExchangeCompositeCurveSegment_var)

class KOV_EXPORT KOVIExchangeCompositeCurve : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeCompositeCurve)
 public:
  virtual HRESULT InitCompositeCurve() = 0;
  // A null list is created and then owned by the caller; segments are appended to it in file order.
  virtual HRESULT GetListOfSegments(KOVListValKOVIExchangeCompositeCurveSegment_var*& list) = 0;
};

KOV_DEFINE_IID(KOVIExchangeCompositeCurve)
KOV_DECLARE_VAR(KOVIExchangeCompositeCurve)
