// KOVIExchangeCompositeCurveSegment: one segment of a composite curve: its parent curve, transition and sense.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeCurve.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeCompositeCurveSegment : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeCompositeCurveSegment)
 public:
  virtual HRESULT GetParentCurve(KOVIExchangeCurve_var& curve) = 0;
  // 0 for a discontinuous transition, else 1.
  virtual HRESULT GetTransition(int* continuous) = 0;
  // 1 when the segment runs along its parent curve, -1 against it.
  virtual HRESULT GetSense(int* sense) = 0;
};

KOV_DEFINE_IID(KOVIExchangeCompositeCurveSegment)
KOV_DECLARE_VAR(KOVIExchangeCompositeCurveSegment)
