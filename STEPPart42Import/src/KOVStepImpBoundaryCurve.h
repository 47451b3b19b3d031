// KOVStepImpBoundaryCurve: a BOUNDARY_CURVE or OUTER_BOUNDARY_CURVE, the bound of a curve-bounded surface.
#pragma once
#include <memory>

#include "KOVIExchangeLoop.h"
#include "KOVStepImpElement.h"

class KOVStepImpBoundaryCurve : public KOVStepImpElement, public KOVIExchangeLoop {
  KOV_EXTENDS(KOVStepImpBoundaryCurve, KOVStepImpElement, KOVIExchangeLoop)
 public:
  explicit KOVStepImpBoundaryCurve(DXSdaiAppInstance* instance);

  HRESULT IsOuter(short* outer) override;
  KOVListValKOVIExchangeEdgeUse_var* EnumEdgeUses() override { return nullptr; }
  // The elements of its segments, built on the first call and kept.
  KOVListValKOVIExchangeEdge_var* EnumEdges() override;
  HRESULT GetLoopKind(int* kind) override;
  // S_OK when the curve has a segment, else E_FAIL.
  HRESULT GetNumberOf3DEdge() override;

  void SetOuter(const int* outer) { _outer = *outer; }

 protected:
  ~KOVStepImpBoundaryCurve() override = default;

 private:
  int _outer = 1;
  std::unique_ptr<KOVListValKOVIExchangeEdge_var> _edges;
};
