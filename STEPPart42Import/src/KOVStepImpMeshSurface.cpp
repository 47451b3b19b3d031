// KOVStepImpMeshSurface: points, normals and triangles of a triangulated face in model units.
#include "KOVStepImpMeshSurface.h"

#include <vector>

#include "DXSdaiAggrInstance.h"
#include "KOVDXSdaiHelper.h"
#include "KOVStepReadTessellated.h"

KOVStepImpMeshSurface::KOVStepImpMeshSurface(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}

namespace {

// The points of a face whose PNINDEX is empty are the first PNMAX points of its coordinates list, in order.
std::vector<DXSdaiAggrInstance*> DirectPoints(DXSdaiAppInstance* face) {
  DXSdaiAggrInstance* pnindex = KOVDXSdaiHelper::Instance::GetAggregate(face, "PNINDEX");
  if (!pnindex || pnindex->GetMemberCount() != 0) return {};
  return KOVDXSdaiHelper::Instance::GetAggregates(KOVDXSdaiHelper::Instance::GetInstance(face, "COORDINATES"),
                                                  "POSITION_COORDS");
}

}  // namespace

// PNMAX sizes the host's point buffer: it must be the number of points PNINDEX names, or with an empty PNINDEX
// at most the number of coordinates, so that it never exceeds what the file holds.
bool KOVStepImpMeshSurface::ReadCounts(Counts& c) const {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!KOVStepReadTessFaceInfo(instance, &c.points, &c.normals, &c.triangles, &c.single)) return false;
  DXSdaiAggrInstance* pnindex = KOVDXSdaiHelper::Instance::GetAggregate(instance, "PNINDEX");
  if (c.points < 1 || !pnindex) return false;
  if (pnindex->GetMemberCount() == c.points) return true;
  return pnindex->GetMemberCount() == 0 && static_cast<size_t>(c.points) <= DirectPoints(instance).size();
}

HRESULT KOVStepImpMeshSurface::GetMeshSurfaceInfo(int* pointCount, int* normalCount, int* triangleCount,
                                                  short* singleNormal) {
  if (!GetSdaiInstance()) return E_FAIL;
  Counts c;
  if (!ReadCounts(c)) return E_FAIL;
  *pointCount = c.points;
  *normalCount = c.normals;
  *triangleCount = c.triangles;
  *singleNormal = c.single;
  return S_OK;
}

HRESULT KOVStepImpMeshSurface::GetMeshSurfaceData(double** points, double** normals, int** triangles) {
  if (!points || !normals || !triangles) return E_INVALIDARG;
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return E_FAIL;
  double angle = 1.0, length = 1.0;
  const HRESULT factors = GetConversionFactors(&angle, &length);
  if (factors < 0) return factors;
  Counts c;
  if (!ReadCounts(c)) return E_FAIL;
  if (!*points || (c.normals > 0 && !*normals) || !*triangles) return E_INVALIDARG;
  const std::vector<DXSdaiAggrInstance*> direct = DirectPoints(instance);
  if (direct.empty()) {
    if (!KOVStepReadTessFacePoints(instance, c.points, *points, length)) return E_FAIL;
  } else {
    for (int k = 0; k < c.points; ++k)
      if (!direct[static_cast<size_t>(k)] ||
          !KOVStepReadTessCoordinates(direct[static_cast<size_t>(k)], 3 * k, *points, length))
        return E_FAIL;
  }
  // Every normal announced is written: three reals each, 0 for a place where the file gives no real.
  const std::vector<DXSdaiAggrInstance*> members = KOVDXSdaiHelper::Instance::GetAggregates(instance, "NORMALS");
  for (int k = 0; k < c.normals; ++k) {
    const DXSdaiAggrInstance* normal = k < static_cast<int>(members.size()) ? members[static_cast<size_t>(k)] : nullptr;
    for (int m = 0; m < 3; ++m) {
      double value = 0.0;
      if (normal && m < normal->GetMemberCount() &&
          !KOVDXSdaiHelper::Select::CrossPrimitive(normal->GetMember(m + 1)).GetReal(value))
        value = 0.0;
      (*normals)[3 * k + m] = value;
    }
  }
  return KOVStepReadTessFaceTriangles(instance, c.triangles, *triangles) == 1 ? S_OK : E_FAIL;
}

HRESULT KOVStepImpMeshSurface::GetNormal(int, const double*, double*) { return E_NOTIMPL; }
HRESULT KOVStepImpMeshSurface::GetTangents(int, const double*, double*, double*) { return E_NOTIMPL; }
HRESULT KOVStepImpMeshSurface::GetParamAtPoint(int, const double*, double*) { return E_NOTIMPL; }

HRESULT KOVStepImpMeshSurface::GetSurfaceType(KOVIID* id) {
  if (!id) return E_POINTER;
  *id = KOVIExchangeMeshSurface::ClassIID();
  return S_OK;
}

HRESULT KOVStepImpMeshSurface::GetParameterRelimitation(double*, double*, KOVBaseUnknown_var& support) {
  support = nullptr;
  return E_NOTIMPL;
}
