// KOVStepImpEdgeLoop: an EDGE_LOOP, or a POLY_LOOP whose edge uses are made from its polygon.
#pragma once
#include <memory>

#include "KOVIExchangeLoop.h"
#include "KOVStepImpElement.h"

class KOVStepImpEdgeLoop : public KOVStepImpElement, public KOVIExchangeLoop {
  KOV_EXTENDS(KOVStepImpEdgeLoop, KOVStepImpElement, KOVIExchangeLoop)
 public:
  explicit KOVStepImpEdgeLoop(DXSdaiAppInstance* instance);

  HRESULT IsOuter(short* outer) override;
  // Built on the first call and kept; a reversed loop lists its uses backwards, each one flipped.
  KOVListValKOVIExchangeEdgeUse_var* EnumEdgeUses() override;
  KOVListValKOVIExchangeEdge_var* EnumEdges() override { return nullptr; }
  HRESULT GetLoopKind(int*) override { return E_NOINTERFACE; }
  HRESULT GetNumberOf3DEdge() override { return E_NOTIMPL; }

  void SetOuter(const int* outer) { _outer = *outer; }
  // +1 when the face bound follows the loop, -1 when it is reversed.
  void SetDirection(int direction) { _direction = direction; }

 protected:
  ~KOVStepImpEdgeLoop() override = default;

 private:
  KOVListValKOVIExchangeEdgeUse_var* PolyLoopEdgeUses();

  int _outer = 0;
  int _direction = 1;
  std::unique_ptr<KOVListValKOVIExchangeEdgeUse_var> _edgeUses;
  int _polyLoop = 0;
};
