// Readers of tessellated geometry: triangles, strips and fans of faces, and points by index into coordinates.
#include "KOVStepReadTessellated.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVDXSdaiHelper.h"

namespace {

using namespace KOVDXSdaiHelper;

// The points a face's indices may name.
int FacePointLimit(DXSdaiAppInstance* face) {
  // A positive PNMAX wins. Otherwise the limit is the length of the coordinate list, or 0 when
  // there is none, and then the range checks refuse every index.
  const int pnmax = KOVStepReadTessIntAttribute(face, "PNMAX");
  if (pnmax > 0) return pnmax;
  DXSdaiAppInstance* coordinates = Instance::GetInstance(face, "COORDINATES");
  DXSdaiAggrInstance* positions = Instance::GetAggregate(coordinates, "POSITION_COORDS");
  return positions ? positions->GetMemberCount() : 0;
}

// Appends the triangles of one strip or fan; false when it is invalid or would pass the caller's count.
bool AppendTriangles(const std::vector<int>& v, bool strip, int limit, int capacity, int* indices, int& written) {
  const int c = static_cast<int>(v.size());
  // A strip or fan of c indices gives c - 2 triangles, so fewer than three indices cannot form
  // one.
  if (c < 3) return false;
  for (int value : v)
    if (value < 1 || value > limit) return false;
  // Checked before the first write, so a refused list leaves indices and written as they were.
  // Both numbers count triangles, not integers: with capacity 5 and written 3, a list of five
  // indices needs 3 + 3 = 6 and is refused.
  if (written + (c - 2) > capacity) return false;
  for (int t = 0; t + 2 < c; ++t) {
    // Each triangle takes three integers, so the offset is 3 * written, and written moves on by
    // one triangle.
    int* out = indices + 3 * written++;
    if (strip) {
      out[0] = v[t] - 1;
      // Neighbouring triangles of a strip alternate in winding, so each odd one swaps its last two
      // corners to face the same way. The strip 1, 2, 3, 4 gives 0, 1, 2 and then 1, 3, 2, already
      // zero-based.
      out[1] = (t % 2 == 0 ? v[t + 1] : v[t + 2]) - 1;
      out[2] = (t % 2 == 0 ? v[t + 2] : v[t + 1]) - 1;
    } else {
      // Every triangle of a fan shares the first index: 1, 2, 3, 4 gives 0, 1, 2 and then 0, 2, 3.
      out[0] = v[0] - 1;
      out[1] = v[t + 1] - 1;
      out[2] = v[t + 2] - 1;
    }
  }
  return true;
}

}  // namespace

int KOVStepReadTessIntAttribute(DXSdaiAppInstance* instance, const KOVUnicodeString& name) {
  const auto value = Instance::GetAttribute(instance, name.str());
  // A missing attribute, a value that is not an integer and a stored 0 all answer 0, so callers
  // cannot tell them apart and treat 0 as no usable value.
  if (!value) return 0;
  const DXSdaiPrimitiveH crossed = Primitive::IsSelect(*value) ? Select::CrossPrimitive(*value) : *value;
  int out = 0;
  return Primitive::IsInteger(crossed) && crossed.GetInteger(out) ? out : 0;
}

std::vector<int> KOVStepReadTessIntList(const DXSdaiAggrInstance* list) {
  std::vector<int> out;
  if (!list) return out;
  out.reserve(static_cast<size_t>(list->GetMemberCount()));
  for (const DXSdaiPrimitiveH& member : list->Members()) {
    const DXSdaiPrimitiveH value = Primitive::IsSelect(member) ? Select::CrossPrimitive(member) : member;
    int v = 0;
    // Members that are not integers are dropped, which makes the result shorter than the
    // aggregate. Callers that need an exact number of indices compare the size to notice this.
    if (Primitive::IsInteger(value) && value.GetInteger(v)) out.push_back(v);
  }
  return out;
}

std::vector<double> KOVStepReadTessRealList(const DXSdaiAggrInstance* list) {
  std::vector<double> out;
  if (!list) return out;
  out.reserve(static_cast<size_t>(list->GetMemberCount()));
  for (const DXSdaiPrimitiveH& member : list->Members()) {
    const DXSdaiPrimitiveH value = Primitive::IsSelect(member) ? Select::CrossPrimitive(member) : member;
    double v = 0;
    // A member that is not a real is dropped here too, and the size check in
    // KOVStepReadTessCoordinates then refuses the point.
    if (Primitive::IsReal(value) && value.GetReal(v)) out.push_back(v);
  }
  return out;
}

int KOVStepReadTessCoordinates(const DXSdaiAggrInstance* point, int offset, double* out, double length) {
  const std::vector<double> values = KOVStepReadTessRealList(point);
  // The size is tested before out is touched, so a refused point leaves its slot unwritten.
  if (values.size() != 3) return 0;
  for (int m = 0; m < 3; ++m) out[offset + m] = length * values[static_cast<size_t>(m)];
  return 1;
}

int KOVStepReadTessIndexedPoints(DXSdaiAppInstance* coordinates, const DXSdaiAggrInstance* indices, int n, double* out,
                                 double length) {
  const std::vector<int> idx = KOVStepReadTessIntList(indices);
  // The caller has sized out for n points, so the index list must name exactly n of them, repeats
  // included.
  if (static_cast<int>(idx.size()) != n) return 0;
  const std::vector<DXSdaiAggrInstance*> points = Instance::GetAggregates(coordinates, "POSITION_COORDS");
  for (int k = 0; k < n; ++k) {
    // Indices in the model count from 1. An index out of range stops the read, and the points
    // copied before it stay in out.
    const int i = idx[static_cast<size_t>(k)] - 1;
    if (i < 0 || i >= static_cast<int>(points.size())) return 0;
    const DXSdaiAggrInstance* point = points[static_cast<size_t>(i)];
    if (!point || !KOVStepReadTessCoordinates(point, 3 * k, out, length)) return 0;
  }
  return 1;
}

int KOVStepReadTessTriangleCount(DXSdaiAppInstance* face) {
  // When a TRIANGLES list exists it alone gives the count, even if it is empty; strips and fans
  // are summed only without it.
  if (DXSdaiAggrInstance* triangles = Instance::GetAggregate(face, "TRIANGLES")) return triangles->GetMemberCount();
  int count = 0;
  for (const char* name : {"TRIANGLE_STRIPS", "TRIANGLE_FANS"})
    for (const DXSdaiAggrInstance* list : Instance::GetAggregates(face, name)) {
      // One list too short for a triangle makes the whole count 0, which KOVStepReadTessFaceInfo
      // reports as failure. Otherwise a strip of 5 and a fan of 4 give 3 + 2 = 5.
      if (!list || list->GetMemberCount() < 3) return 0;
      count += list->GetMemberCount() - 2;
    }
  return count;
}

int KOVStepReadTessFaceInfo(DXSdaiAppInstance* face, int* pnmax, int* nbNormals, int* nbTriangles,
                            short* singleNormal) {
  *pnmax = KOVStepReadTessIntAttribute(face, "PNMAX");
  DXSdaiAggrInstance* normals = Instance::GetAggregate(face, "NORMALS");
  // Without a normals list only pnmax has been written; the other outputs keep the caller's
  // values.
  if (!normals) return 0;
  *nbNormals = normals->GetMemberCount();
  *singleNormal = *nbNormals == 1 ? 1 : 0;
  *nbTriangles = KOVStepReadTessTriangleCount(face);
  return *nbTriangles > 0 ? 1 : 0;
}

int KOVStepReadTessFacePoints(DXSdaiAppInstance* face, int n, double* out, double length) {
  DXSdaiAggrInstance* pnindex = Instance::GetAggregate(face, "PNINDEX");
  if (!pnindex) return 0;
  DXSdaiAppInstance* coordinates = Instance::GetInstance(face, "COORDINATES");
  if (!coordinates) return 0;
  // PNINDEX picks the face's own points out of the shared coordinate list, so n must be the length
  // of PNINDEX and out must hold 3 * n values.
  return KOVStepReadTessIndexedPoints(coordinates, pnindex, n, out, length);
}

int KOVStepReadTessFaceTriangles(DXSdaiAppInstance* face, int triangleCount, int* indices) {
  const int limit = FacePointLimit(face);
  int written = 0;
  // Explicit triangles and strips or fans are exclusive: a face that has the TRIANGLES attribute
  // never reaches the second half.
  if (Instance::HasAttribute(face, "TRIANGLES")) {
    const std::vector<DXSdaiAggrInstance*> triangles = Instance::GetAggregates(face, "TRIANGLES");
    // Tested before the loop, since the loop itself does not check written against the caller's
    // capacity.
    if (static_cast<int>(triangles.size()) > triangleCount) return 0;
    for (const DXSdaiAggrInstance* triangle : triangles) {
      const std::vector<int> v = KOVStepReadTessIntList(triangle);
      if (!triangle || v.size() != 3) return 0;
      for (int value : v)
        if (value < 1 || value > limit) return 0;
      for (int m = 0; m < 3; ++m) indices[3 * written + m] = v[static_cast<size_t>(m)] - 1;
      ++written;
    }
    return 1;
  }
  const struct {
    const char* name;
    bool strip;
  } kinds[] = {{"TRIANGLE_STRIPS", true}, {"TRIANGLE_FANS", false}};
  // Strips come first and fans follow in the same array, because written carries on from one kind
  // to the next and triangleCount bounds their sum.
  for (const auto& kind : kinds)
    for (const DXSdaiAggrInstance* list : Instance::GetAggregates(face, kind.name))
      if (!list || !AppendTriangles(KOVStepReadTessIntList(list), kind.strip, limit, triangleCount, indices, written))
        return 0;
  return 1;
}

int KOVStepReadTessVertexPoint(DXSdaiAppInstance* vertex, double point[3], double length) {
  // A missing POINT_INDEX reads as 0, which the range check below refuses because valid indices
  // start at 1.
  const int idx = KOVStepReadTessIntAttribute(vertex, "POINT_INDEX");
  DXSdaiAppInstance* coordinates = Instance::GetInstance(vertex, "COORDINATES");
  if (!coordinates) return 0;
  const std::vector<DXSdaiAggrInstance*> points = Instance::GetAggregates(coordinates, "POSITION_COORDS");
  if (idx < 1 || idx > static_cast<int>(points.size()) || !points[static_cast<size_t>(idx - 1)]) return 0;
  return KOVStepReadTessCoordinates(points[static_cast<size_t>(idx - 1)], 0, point, length);
}
