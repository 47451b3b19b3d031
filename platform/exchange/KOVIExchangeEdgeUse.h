// KOVIExchangeEdgeUse: the use of an edge by a loop, along the edge or against it.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangePCurve.h"
#include "KOVListVal.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeEdgeUse : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeEdgeUse)
 public:
  virtual KOVIExchangeEdge_var GetEdge() = 0;
  // 0 when the loop runs along the edge, 1 when against it.
  virtual int GetOrientation() = 0;
  virtual KOVIExchangePCurve_var GetPCurve() = 0;
  // support is released and returned empty.
  virtual HRESULT GetPCurveSurface(KOVBaseUnknown_var& support) = 0;
  virtual HRESULT GetEdgeUseTolerance(double* tolerance) = 0;
};

KOV_DEFINE_IID(KOVIExchangeEdgeUse)
KOV_DECLARE_VAR(KOVIExchangeEdgeUse)
KOV_DECLARE_LISTVAL(KOVIExchangeEdgeUse_var)
