// KOVStepImpOrientedEdge: an ORIENTED_EDGE, or an edge use of a poly loop sharing its edge with the next face.
#pragma once
#include "KOVIExchangeEdgeUse.h"
#include "KOVStepImpElement.h"

class KOVStepImpOrientedEdge : public KOVStepImpElement, public KOVIExchangeEdgeUse {
  KOV_EXTENDS(KOVStepImpOrientedEdge, KOVStepImpElement, KOVIExchangeEdgeUse)
 public:
  explicit KOVStepImpOrientedEdge(DXSdaiAppInstance* instance);
  KOVStepImpOrientedEdge();

  KOVIExchangeEdge_var GetEdge() override;
  int GetOrientation() override;
  KOVIExchangePCurve_var GetPCurve() override;
  HRESULT GetPCurveSurface(KOVBaseUnknown_var& support) override;
  HRESULT GetEdgeUseTolerance(double* tolerance) override;

  void ComputeEdge();
  void FlipOrientation();
  // a and b are the CARTESIAN_POINTs of the use's start and end: the edge of the two points is shared with the
  // use that met them first (this use then runs against it), or made here from a to b.
  void SetPolyLoopEdge(DXSdaiAppInstance* a, DXSdaiAppInstance* b);
  // Forgets the poly-loop edges made so far: sharing starts afresh.
  static void ClearPolyLoopEdges();
  // The number of poly-loop edges waiting for their second use.
  static int PolyLoopEdgeCount();

 protected:
  ~KOVStepImpOrientedEdge() override = default;

 private:
  KOVIExchangeEdge_var _edge;
  int _reversed = 0;
  bool _computed = false;
};
