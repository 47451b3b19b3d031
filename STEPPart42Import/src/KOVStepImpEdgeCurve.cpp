// KOVStepImpEdgeCurve: an edge's curve relimited by its vertices, its vertices and its sense along the curve.
#include "KOVStepImpEdgeCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DXSdaiAppInstance.h"
#include "KOVError.h"
#include "KOVSdaiRead.h"
#include "KOVStepImpCurve.h"
#include "KOVStepImpGuard.h"
#include "KOVStepImpLine.h"
#include "KOVStepImpVertexPoint.h"
#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepReadTopology.h"
#include "KOVTrace.h"

namespace {

// The orthogonal projection of p on the line; p unchanged when the line cannot be read or has no direction.
void ProjectOnLine(DXSdaiAppInstance* line, double p[3], double angle, double length) {
  double origin[3] = {0.0, 0.0, 0.0}, d[3] = {0.0, 0.0, 0.0};
  if (!KOVStepReadLine(line, origin, d, angle, length)) return;
  const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Written as a negated comparison so that NaN is caught as well. Dividing by a zero or infinite
  // length would leave no usable direction.
  if (!(norm > 0.0) || !std::isfinite(norm)) return;
  for (double& c : d) c /= norm;
  // With d of unit length, t is the signed distance from the origin along the line. For origin
  // (0,0,0), d = (1,0,0) and p = (3,0.1,0), t is 3 and p becomes (3,0,0).
  const double t = (p[0] - origin[0]) * d[0] + (p[1] - origin[1]) * d[1] + (p[2] - origin[2]) * d[2];
  for (int k = 0; k < 3; ++k) p[k] = origin[k] + t * d[k];
}

}  // namespace

KOVStepImpEdgeCurve::KOVStepImpEdgeCurve(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}
KOVStepImpEdgeCurve::KOVStepImpEdgeCurve() = default;

// Switches the edge to poly-loop mode: from then on the curve, the vertices and the sense come
// from these two points and the SDAI instance is no longer read. The pointers are borrowed, so the
// points must outlive the edge.
void KOVStepImpEdgeCurve::SetPolyLoopPoints(DXSdaiAppInstance* start, DXSdaiAppInstance* end) {
  _start = start;
  _end = end;
  _polyLoop = 1;
}

int KOVStepImpEdgeCurve::GetSense() {
  // A poly-loop line is built from start to end, so the edge runs along it by construction.
  if (_polyLoop) return 1;
  DXSdaiAppInstance* geometry = nullptr;
  int sameSense = 0;
  if (!KOVStepReadEdgeCurve(GetSdaiInstance(), &geometry, &sameSense)) return 0;
  return sameSense ? 1 : -1;
}

// Anything but +1 counts as reversed, which includes the 0 of an edge whose geometry cannot be
// read.
int KOVStepImpEdgeCurve::IsReversed() { return GetSense() == 1 ? 0 : 1; }
HRESULT KOVStepImpEdgeCurve::GetEdgeTolerance(double*) { return E_NOINTERFACE; }
int KOVStepImpEdgeCurve::GetEdgeFlags(int*) { return 1; }

KOVIExchangeCurve_var KOVStepImpEdgeCurve::PolyLoopLine() {
  auto* line = new KOVStepImpLine();
  KOVIExchangeCurve_var handle;
  handle.Attach(static_cast<KOVIExchangeCurve*>(line));
  // With either point missing, the line is still returned, but without limits or line data.
  if (_start && _end) {
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    line->SetConversionFactors(angle, length);
    double p[3] = {0.0, 0.0, 0.0}, q[3] = {0.0, 0.0, 0.0};
    KOVStepReadCartesianPoint(_start, p, angle, length);
    KOVStepReadCartesianPoint(_end, q, angle, length);
    line->SetPointRelimitation(static_cast<const double*>(p), static_cast<const double*>(q));
    line->SetLineData(_start, _end);
  }
  return handle;
}

KOVIExchangeCurve_var KOVStepImpEdgeCurve::GetCurve() {
  KOVTrace* trace = GetStepTrace();
  trace->TraPut(7, "Start StepImpEdgeCurve::GetCurve\n");
  if (_polyLoop) return PolyLoopLine();
  try {
    // _curve is set only after the limits are in place. A failed attempt leaves it null, so the
    // next call tries again.
    if (!_curve) {
      DXSdaiAppInstance* edge = GetSdaiInstance();
      DXSdaiAppInstance* geometry = nullptr;
      int sameSense = 0;
      if (!KOVStepReadEdgeCurve(edge, &geometry, &sameSense)) {
        trace->TraPut(4, "<E> KOVStepImpEdgeCurve::GetCurve: erreur dans KOVStepReadEdgeCurve\n");
        return _curve;
      }
      // A surface curve may name another as its 3D curve, or itself: the chain is followed a bounded way.
      std::vector<const DXSdaiAppInstance*> surfaceCurves;
      while (geometry && geometry->IsKindOf("SURFACE_CURVE")) {
        // Meeting an instance a second time means a cycle, and reaching kMaxNesting means a chain
        // that is too deep. Both are refused through the mapping, with the flag telling them
        // apart, and the null geometry then ends in the error return below.
        const bool cycle = std::find(surfaceCurves.begin(), surfaceCurves.end(), geometry) != surfaceCurves.end();
        if (cycle || static_cast<int>(surfaceCurves.size()) >= KOVStepMapping::kMaxNesting) {
          InternalMapping()->Refuse(geometry, cycle);
          geometry = nullptr;
          break;
        }
        surfaceCurves.push_back(geometry);
        geometry = KOVSdaiRead::Instance(geometry, "CURVE_3D");
      }
      double angle = 1.0, length = 1.0;
      GetConversionFactors(&angle, &length);
      KOVIExchangeCurve_var curve = geometry ? InternalMapping()->Construct(geometry, angle, length) : nullptr;
      if (!curve) {
        trace->TraPut(4, "<E> KOVStepImpEdgeCurve::GetCurve: erreur dans Mapping Construct\n");
        return _curve;
      }
      DXSdaiAppInstance* startVertex = nullptr;
      DXSdaiAppInstance* endVertex = nullptr;
      double start[3] = {0.0, 0.0, 0.0}, end[3] = {0.0, 0.0, 0.0};
      // A vertex without a readable point leaves the curve unrelimited rather than ending it at the origin.
      const bool bounded = KOVStepReadEdgeStart(edge, &startVertex) && KOVStepReadEdgeEnd(edge, &endVertex) &&
                           KOVStepReadVertexGeometry(startVertex, start, angle, length) &&
                           KOVStepReadVertexGeometry(endVertex, end, angle, length);
      // Limits can be set only on implementations derived from KOVStepImpCurve; a curve of another
      // kind is kept as the mapping made it.
      auto* impl = dynamic_cast<KOVStepImpCurve*>(curve->GetImpl());
      if (bounded && impl) {
        // geometry cannot be null here, since a null one would have produced no curve. On a line
        // the vertex points are first moved onto it, so that the limits lie exactly on the
        // carrier; on other curves they are used as read.
        if (geometry->IsKindOf("LINE")) {
          ProjectOnLine(geometry, start, angle, length);
          ProjectOnLine(geometry, end, angle, length);
        }
        // The limits follow the curve's direction, not the edge's. For an edge from A to B with
        // sense -1 the curve runs from B to A, so the pair is handed over as (B, A).
        if (GetSense() == 1) {
          trace->TraPut(7, "Edge %c relimitee par : Start(%f,%f,%f)", '+', start[0], start[1], start[2]);
          trace->TraPut(7, " End(%f,%f,%f)\n", end[0], end[1], end[2]);
          impl->SetPointRelimitation(static_cast<const double*>(start), static_cast<const double*>(end));
        } else {
          trace->TraPut(7, "Edge INVERSEE %c relimitee par : Start(%f,%f,%f)", '-', end[0], end[1], end[2]);
          trace->TraPut(7, " End(%f,%f,%f)\n", start[0], start[1], start[2]);
          impl->SetPointRelimitation(static_cast<const double*>(end), static_cast<const double*>(start));
        }
      }
      _curve = curve;
    }
    trace->TraPut(7, "End StepImpEdgeCurve::GetCurve\n");
    return _curve;
  } catch (const KOVError& error) {
    KOVStepCaught(KOVStepGetter::EdgeCurveCurve, error);
    return {};
  }
}

KOVIExchangeVertex_var KOVStepImpEdgeCurve::Vertex(bool start) {
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  // A poly-loop edge has no vertex instances, only points, so a new vertex element is wrapped
  // around the point on each call and given the edge's own factors.
  if (_polyLoop) {
    auto* vertex = new KOVStepImpVertexPoint();
    KOVIExchangeVertex_var handle;
    handle.Attach(static_cast<KOVIExchangeVertex*>(vertex));
    vertex->SetConversionFactors(angle, length);
    vertex->SetPoint(start ? _start : _end);
    return handle;
  }
  DXSdaiAppInstance* vertex = nullptr;
  if (!(start ? KOVStepReadEdgeStart(GetSdaiInstance(), &vertex) : KOVStepReadEdgeEnd(GetSdaiInstance(), &vertex)))
    return nullptr;
  // A real vertex goes through the mapping with the same factors that GetCurve uses for its
  // limits, which keeps the two in the same units.
  return InternalMapping()->Construct(vertex, angle, length);
}

KOVIExchangeVertex_var KOVStepImpEdgeCurve::GetStartVertex() { return Vertex(true); }
KOVIExchangeVertex_var KOVStepImpEdgeCurve::GetEndVertex() { return Vertex(false); }
