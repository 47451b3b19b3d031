// KOVIExchangeLoop: a bound of a face (its edge uses) or of a curve-bounded surface (its edges).
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeEdgeUse.h"
#include "KOVListVal.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeLoop : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeLoop)
 public:
  virtual HRESULT IsOuter(short* outer) = 0;
  // The lists stay owned by the loop; null when the loop has none of that kind.
  virtual KOVListValKOVIExchangeEdgeUse_var* EnumEdgeUses() = 0;
  virtual KOVListValKOVIExchangeEdge_var* EnumEdges() = 0;
  virtual HRESULT GetLoopKind(int* kind) = 0;
  virtual HRESULT GetNumberOf3DEdge() = 0;
};

KOV_DEFINE_IID(KOVIExchangeLoop)
KOV_DECLARE_VAR(KOVIExchangeLoop)
KOV_DECLARE_LISTVAL(KOVIExchangeLoop_var)
