// KOVStepImpBoundaryCurve: the segments of a boundary curve as edges, and its outer flag.
#include "KOVStepImpBoundaryCurve.h"

#include <vector>

#include "DXSdaiAppInstance.h"
#include "KOVError.h"
#include "KOVStepImpGuard.h"
#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Presents a composite boundary curve as a loop of edges built by the mapping from its segments.
// The edge list is built on the first EnumEdges call and then reused, while GetNumberOf3DEdge
// reads the file's count each time without building edges.
KOVStepImpBoundaryCurve::KOVStepImpBoundaryCurve(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}

HRESULT KOVStepImpBoundaryCurve::IsOuter(short* outer) {
  if (outer) *outer = _outer ? 1 : 0;
  return S_OK;
}

HRESULT KOVStepImpBoundaryCurve::GetLoopKind(int* kind) {
  if (kind) *kind = 2;
  return S_OK;
}

// The list belongs to this object and must not be deleted by the caller.
KOVListValKOVIExchangeEdge_var* KOVStepImpBoundaryCurve::EnumEdges() {
  if (_edges) return _edges.get();
  // Created before reading, so a failure leaves an empty or partial list that later calls return
  // without another attempt.
  _edges = std::make_unique<KOVListValKOVIExchangeEdge_var>();
  KOVTrace* trace = GetStepTrace();
  try {
    trace->TraPut(8, "Start KOVStepImpBoundaryCurve::EnumEdges\n");
    if (DXSdaiAppInstance* instance = GetSdaiInstance()) {
      double angle = 1.0, length = 1.0;
      GetConversionFactors(&angle, &length);
      int n = 0, selfIntersect = 0;
      // A count that could not be read gives the empty list.
      if (KOVStepReadCompositeCurveInfo(instance, &n, &selfIntersect) && n > 0) {
        std::vector<DXSdaiAppInstance*> segments(static_cast<size_t>(n), nullptr);
        if (KOVStepReadCompositeCurve(instance, n, segments.data()))
          for (DXSdaiAppInstance* segment : segments)
            if (KOVIExchangeEdge_var edge = InternalMapping()->Construct(segment, angle, length, this))
              _edges->Append(edge);
      }
    }
    trace->TraPut(8, "End KOVStepImpBoundaryCurve::EnumEdges\n");
  } catch (const KOVError& error) {
    KOVStepCaught(KOVStepGetter::BoundaryCurveEdges, error);
  }
  return _edges.get();
}

HRESULT KOVStepImpBoundaryCurve::GetNumberOf3DEdge() {
  try {
    DXSdaiAppInstance* instance = GetSdaiInstance();
    if (!instance) return E_FAIL;
    int n = 0, selfIntersect = 0;
    // The answer is a status, not a number: S_OK for a readable count other than zero.
    return KOVStepReadCompositeCurveInfo(instance, &n, &selfIntersect) && n != 0 ? S_OK : E_FAIL;
  } catch (const KOVError& error) {
    return KOVStepCaught(KOVStepGetter::BoundaryCurveEdgeCount, error);
  }
}
