// KOVStepImpEdgeCurve: an EDGE_CURVE, or an edge of a poly loop between two CARTESIAN_POINTs.
#pragma once
#include "KOVIExchangeEdge.h"
#include "KOVStepImpElement.h"

class KOVStepImpEdgeCurve : public KOVStepImpElement, public KOVIExchangeEdge {
  KOV_EXTENDS(KOVStepImpEdgeCurve, KOVStepImpElement, KOVIExchangeEdge)
 public:
  explicit KOVStepImpEdgeCurve(DXSdaiAppInstance* instance);
  KOVStepImpEdgeCurve();

  // The curve relimited by the two vertex points in its own direction, built once; a poly-loop edge builds a
  // new two-point line on every call.
  KOVIExchangeCurve_var GetCurve() override;
  KOVIExchangeVertex_var GetStartVertex() override;
  KOVIExchangeVertex_var GetEndVertex() override;
  HRESULT GetEdgeTolerance(double* tolerance) override;
  int IsReversed() override;
  int GetEdgeFlags(int* flags) override;

  void SetPolyLoopPoints(DXSdaiAppInstance* start, DXSdaiAppInstance* end);
  // +1 along the curve, -1 against it, 0 without geometry.
  int GetSense();

 protected:
  ~KOVStepImpEdgeCurve() override = default;

 private:
  KOVIExchangeVertex_var Vertex(bool start);
  KOVIExchangeCurve_var PolyLoopLine();

  KOVIExchangeCurve_var _curve;
  int _polyLoop = 0;
  DXSdaiAppInstance* _start = nullptr;
  DXSdaiAppInstance* _end = nullptr;
};
