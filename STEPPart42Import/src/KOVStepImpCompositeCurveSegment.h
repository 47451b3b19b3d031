// KOVStepImpCompositeCurveSegment: one COMPOSITE_CURVE_SEGMENT, as a segment and as an edge on its parent curve.
#pragma once
#include "KOVIExchangeCompositeCurveSegment.h"
#include "KOVIExchangeEdge.h"
#include "KOVStepImpElement.h"

class KOVStepImpCompositeCurveSegment : public KOVStepImpElement,
                                        public KOVIExchangeCompositeCurveSegment,
                                        public KOVIExchangeEdge {
  KOV_EXTENDS(KOVStepImpCompositeCurveSegment, KOVStepImpElement, KOVIExchangeCompositeCurveSegment, KOVIExchangeEdge)
 public:
  explicit KOVStepImpCompositeCurveSegment(DXSdaiAppInstance* instance);

  HRESULT GetElemTypeValue(int& type) override;
  HRESULT GetElemWidthValue(double& width) override;

  // The element of PARENT_CURVE (of its 3D curve for a surface curve), answering the parent curve's id.
  HRESULT GetParentCurve(KOVIExchangeCurve_var& curve) override;
  HRESULT GetTransition(int* continuous) override;
  HRESULT GetSense(int* sense) override;

  KOVIExchangeCurve_var GetCurve() override;
  KOVIExchangeVertex_var GetStartVertex() override;
  KOVIExchangeVertex_var GetEndVertex() override;
  HRESULT GetEdgeTolerance(double* tolerance) override;
  int IsReversed() override;
  int GetEdgeFlags(int* flags) override;
};
