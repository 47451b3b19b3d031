// KOVStepImpBoundaryCurve: the segments of a boundary curve, as the edges of a loop.
#include "KOVStepImpBoundaryCurve.h"

#include <vector>

#include "KOVError.h"
#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

KOVStepImpBoundaryCurve::KOVStepImpBoundaryCurve(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}

HRESULT KOVStepImpBoundaryCurve::QueryInterface(const KOVIID& iid, void** out) {
  if (out && iid == KOVIExchangeLoop::ClassIID()) {
    *out = static_cast<KOVIExchangeLoop*>(this);
    AddRef();
    return S_OK;
  }
  return KOVStepImpElement::QueryInterface(iid, out);
}

HRESULT KOVStepImpBoundaryCurve::IsOuter(short* outer) {
  *outer = _outer ? 1 : 0;
  return S_OK;
}

KOVListValKOVIExchangeEdgeUse_var* KOVStepImpBoundaryCurve::EnumEdgeUses() { return nullptr; }

KOVListValKOVIExchangeEdge_var* KOVStepImpBoundaryCurve::EnumEdges() {
  if (_edges) return _edges.get();
  _edges = std::make_unique<KOVListValKOVIExchangeEdge_var>();
  try {
    GetStepTrace()->TraPut(8, "Start KOVStepImpBoundaryCurve::EnumEdges\n");
    if (DXSdaiAppInstance* instance = GetSdaiInstance()) {
      double angle = 1.0, length = 1.0;
      GetConversionFactors(&angle, &length);
      int count = 0, selfIntersect = 0;
      // An unreadable count gives the empty list: the array is sized by the file's SEGMENTS alone.
      if (KOVStepReadCompositeCurveInfo(instance, &count, &selfIntersect)) {
        std::vector<DXSdaiAppInstance*> segments(static_cast<size_t>(count), nullptr);
        if (KOVStepReadCompositeCurve(instance, count, segments.data()))
          for (DXSdaiAppInstance* segment : segments) {
            KOVIExchangeEdge_var edge = InternalMapping()->Construct(segment, angle, length);
            if (edge) _edges->Append(edge);
          }
      }
    }
  } catch (KOVError&) {
    GetStepTrace()->TraPut(8, "<E> Exception in KOVStepImpBoundaryCurve::EnumEdges\n");
    return _edges.get();
  }
  GetStepTrace()->TraPut(8, "End KOVStepImpBoundaryCurve::EnumEdges\n");
  return _edges.get();
}

HRESULT KOVStepImpBoundaryCurve::GetLoopKind(int* kind) {
  if (kind) *kind = 2;
  return S_OK;
}

HRESULT KOVStepImpBoundaryCurve::GetNumberOf3DEdge() {
  try {
    DXSdaiAppInstance* instance = GetSdaiInstance();
    if (!instance) return E_FAIL;
    int count = 0, selfIntersect = 0;
    return KOVStepReadCompositeCurveInfo(instance, &count, &selfIntersect) && count != 0 ? S_OK : E_FAIL;
  } catch (KOVError&) {
    GetStepTrace()->TraPut(8, "<E> Exception in KOVStepImpBoundaryCurve::GetNumberOf3DEdge\n");
    return E_FAIL;
  }
}
