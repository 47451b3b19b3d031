// Readers of the topology attributes: bounds of faces, edge lists, oriented edges, edge and vertex geometry.
#include "KOVStepReadTopology.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVDXSdaiHelper.h"
#include "KOVStepOptions.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepReadTessellated.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

using namespace KOVDXSdaiHelper;

bool PolyhedralAllowed() {
  // Without an options object the tessellated fallbacks of faces, edges and vertices are all
  // switched off.
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  return options && options->IsPolyhedralAllowed();
}

bool IsTrue(DXSdaiAppInstance* instance, const char* name) { return Instance::GetBoolean(instance, name); }

}  // namespace

int KOVStepReadBoundariesInfo(DXSdaiAppInstance* surface, int* n) {
  if (!surface) return 0;
  DXSdaiAggrInstance* boundaries = Instance::GetAggregate(surface, "BOUNDARIES");
  if (!boundaries) return 0;
  *n = boundaries->GetMemberCount();
  // An empty list counts as failure, but n has already been set to 0 by then.
  return *n > 0 ? 1 : 0;
}

int KOVStepReadBoundaries(DXSdaiAppInstance* surface, DXSdaiAppInstance** boundaries, int* isOuter) {
  if (!surface || !boundaries || !isOuter) return 0;
  DXSdaiAggrInstance* members = Instance::GetAggregate(surface, "BOUNDARIES");
  if (!members) return 0;
  for (int k = 0; k < members->GetMemberCount(); ++k) {
    // Aggregate members count from 1 and the output arrays from 0. CrossPrimitive goes through a
    // select value to reach the instance.
    DXSdaiAppInstance* boundary = members->GetMember(k + 1).CrossPrimitive().GetInstance();
    // Stops at the first unreadable member, so later slots stay unwritten; KOVStepReadFaceBounds
    // and KOVStepReadEdgeList instead go on to the end.
    if (!boundary) return 0;
    isOuter[k] = boundary->IsKindOf("OUTER_BOUNDARY_CURVE") ? 1 : 0;
    boundaries[k] = boundary;
  }
  return 1;
}

int KOVStepReadBasisSurface(DXSdaiAppInstance* surface, DXSdaiAppInstance** basis) {
  if (!surface) return 0;
  *basis = Instance::GetInstance(surface, "BASIS_SURFACE");
  return *basis ? 1 : 0;
}

int KOVStepReadFaceBoundsInfo(DXSdaiAppInstance* face, int* n) {
  DXSdaiAggrInstance* bounds = Instance::GetAggregate(face, "BOUNDS");
  if (!bounds) return 0;
  *n = bounds->GetMemberCount();
  return *n > 0 ? 1 : 0;
}

int KOVStepReadFaceBounds(DXSdaiAppInstance* face, DXSdaiAppInstance** loops, int* orientations, int* isOuter) {
  DXSdaiAggrInstance* bounds = Instance::GetAggregate(face, "BOUNDS");
  if (!bounds) return 0;
  int answer = 1;
  for (int k = 0; k < bounds->GetMemberCount(); ++k) {
    DXSdaiAppInstance* bound = bounds->GetMember(k + 1).CrossPrimitive().GetInstance();
    // Defaults go in before the bound is tested, so a missing bound leaves a null loop,
    // orientation 1 and no outer flag rather than stale values.
    loops[k] = nullptr;
    orientations[k] = 1;
    isOuter[k] = 0;
    if (!bound) {
      answer = 0;
      continue;
    }
    GetStepTrace()->TraPut(6, "FaceBound = %s\n", bound->GetLabel().c_str());
    // Only the kind of the bound marks it as outer; a plain bound gives 0 whatever its position in
    // the list.
    isOuter[k] = bound->IsKindOf("FACE_OUTER_BOUND") ? 1 : 0;
    loops[k] = Instance::GetInstance(bound, "BOUND");
    if (!loops[k]) answer = 0;
    // Still read when the loop is missing, so the orientation is that of the bound even in a slot
    // whose loop is null.
    orientations[k] = IsTrue(bound, "ORIENTATION") ? 1 : -1;
    GetStepTrace()->TraPut(6, "Orientation = %d\n", orientations[k]);
  }
  return answer;
}

int KOVStepReadFaceGeometry(DXSdaiAppInstance* face, DXSdaiAppInstance** surface) {
  *surface = nullptr;
  if (!face) return 0;
  DXSdaiAppInstance* found = Instance::GetInstance(face, "FACE_GEOMETRY");
  // The tessellated geometry is only a fallback: a face with both kinds gives its FACE_GEOMETRY,
  // and the option is consulted only when that is missing.
  if (!found && PolyhedralAllowed()) found = Instance::GetInstance(face, "TESSELLATED_FACE_GEOMETRY");
  *surface = found;
  return found ? 1 : 0;
}

int KOVStepReadFaceSameSense(DXSdaiAppInstance* face, int* sameSense) {
  *sameSense = face && IsTrue(face, "SAME_SENSE") ? 1 : 0;
  return 1;
}

int KOVStepReadEdgeListInfo(DXSdaiAppInstance* loop, int* n) {
  DXSdaiAggrInstance* edges = Instance::GetAggregate(loop, "EDGE_LIST");
  if (!edges) return 0;
  GetStepTrace()->TraPut(6, "EdgeLoop = %s\n", loop->GetLabel().c_str());
  *n = edges->GetMemberCount();
  // n is written before this test, so a failing call on an empty list leaves 0 in it.
  if (*n < 1) return 0;
  GetStepTrace()->TraPut(6, "Nb Edges = %d\n", *n);
  return 1;
}

int KOVStepReadEdgeList(DXSdaiAppInstance* loop, DXSdaiAppInstance** edges) {
  DXSdaiAggrInstance* members = Instance::GetAggregate(loop, "EDGE_LIST");
  if (!members) return 0;
  int answer = 1;
  for (int k = 0; k < members->GetMemberCount(); ++k) {
    // Each member keeps its own slot, null included, so positions in edges match those in
    // EDGE_LIST and the order around the loop is not shifted by a gap.
    edges[k] = members->GetMember(k + 1).CrossPrimitive().GetInstance();
    if (!edges[k]) {
      answer = 0;
      continue;
    }
    GetStepTrace()->TraPut(6, "EdgeInst = %s\n", edges[k]->GetLabel().c_str());
  }
  return answer;
}

int KOVStepReadOrientedEdge(DXSdaiAppInstance* orientedEdge, DXSdaiAppInstance** edge, int* orientation) {
  *edge = Instance::GetInstance(orientedEdge, "EDGE_ELEMENT");
  // On failure edge is null and orientation keeps the caller's value, so it must not be used then.
  if (!*edge) return 0;
  *orientation = IsTrue(orientedEdge, "ORIENTATION") ? 1 : -1;
  return 1;
}

int KOVStepReadEdgeCurve(DXSdaiAppInstance* edge, DXSdaiAppInstance** geometry, int* sameSense) {
  *geometry = nullptr;
  *sameSense = 0;
  // Both outputs are reset before this test, so every failing path leaves a null geometry and a
  // sameSense of 0.
  if (!edge) return 0;
  DXSdaiAppInstance* found = Instance::GetInstance(edge, "EDGE_GEOMETRY");
  // The same fallback as for faces; sameSense is read from the edge itself, whichever geometry was
  // found.
  if (!found && PolyhedralAllowed()) found = Instance::GetInstance(edge, "TESSELLATED_EDGE_GEOMETRY");
  if (!found) return 0;
  *geometry = found;
  *sameSense = IsTrue(edge, "SAME_SENSE") ? 1 : 0;
  return 1;
}

int KOVStepReadEdgeStart(DXSdaiAppInstance* edge, DXSdaiAppInstance** vertex) {
  *vertex = Instance::GetInstance(edge, "EDGE_START");
  return *vertex ? 1 : 0;
}

int KOVStepReadEdgeEnd(DXSdaiAppInstance* edge, DXSdaiAppInstance** vertex) {
  *vertex = Instance::GetInstance(edge, "EDGE_END");
  return *vertex ? 1 : 0;
}

int KOVStepReadVertexGeometry(DXSdaiAppInstance* vertex, double point[3], double angle, double length) {
  if (!vertex) return 0;
  // Once VERTEX_GEOMETRY names an instance its result is final: if that point cannot be read, the
  // tessellated vertex is not tried.
  if (DXSdaiAppInstance* geometry = Instance::GetInstance(vertex, "VERTEX_GEOMETRY"))
    return KOVStepReadCartesianPoint(geometry, point, angle, length);
  if (!PolyhedralAllowed()) return 0;
  DXSdaiAppInstance* tessellated = Instance::GetInstance(vertex, "TESSELLATED_VERTEX_GEOMETRY");
  // The tessellated reader scales by length only and takes no angle.
  return tessellated ? KOVStepReadTessVertexPoint(tessellated, point, length) : 0;
}
