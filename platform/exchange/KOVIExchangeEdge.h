// KOVIExchangeEdge: an edge: its curve, relimited by its vertices in the curve's own direction, and its sense.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeCurve.h"
#include "KOVIExchangeVertex.h"
#include "KOVListVal.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeEdge : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeEdge)
 public:
  // Null when the edge has no usable curve.
  virtual KOVIExchangeCurve_var GetCurve() = 0;
  // A new vertex element on every call: compare vertices by id, not by pointer. Null when there is none.
  virtual KOVIExchangeVertex_var GetStartVertex() = 0;
  virtual KOVIExchangeVertex_var GetEndVertex() = 0;
  virtual HRESULT GetEdgeTolerance(double* tolerance) = 0;
  // 1 when the edge runs against its curve, else 0.
  virtual int IsReversed() = 0;
  virtual int GetEdgeFlags(int* flags) = 0;
};

KOV_DEFINE_IID(KOVIExchangeEdge)
KOV_DECLARE_VAR(KOVIExchangeEdge)
KOV_DECLARE_LISTVAL(KOVIExchangeEdge_var)
