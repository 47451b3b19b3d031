// KOVStepImpVertexPoint: a VERTEX_POINT, or a vertex of a poly loop standing on one CARTESIAN_POINT.
#pragma once
#include "KOVIExchangeVertex.h"
#include "KOVStepImpElement.h"

class KOVStepImpVertexPoint : public KOVStepImpElement, public KOVIExchangeVertex {
  KOV_EXTENDS(KOVStepImpVertexPoint, KOVStepImpElement, KOVIExchangeVertex)
 public:
  explicit KOVStepImpVertexPoint(DXSdaiAppInstance* instance);
  KOVStepImpVertexPoint();

  // E_FAIL, with point untouched, when the vertex has no readable point.
  HRESULT GetPoint(double point[3]) override;
  // A poly-loop vertex answers the id of its point, so that the vertices of one point are one vertex.
  HRESULT GetId(int& id) override;

  void SetPoint(DXSdaiAppInstance* point);

 protected:
  ~KOVStepImpVertexPoint() override = default;

 private:
  int _directPoint = 0;
  DXSdaiAppInstance* _point = nullptr;
};
