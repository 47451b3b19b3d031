// KOVIExchangeMeshSurface: a triangulated surface: its points, normals and triangles.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeMeshSurface : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeMeshSurface)
 public:
  // singleNormal is 1 when one normal stands for the whole surface.
  virtual HRESULT GetMeshSurfaceInfo(int* pointCount, int* normalCount, int* triangleCount, short* singleNormal) = 0;
  // Each argument points to a caller-owned buffer sized from the info: 3 doubles per point and per normal, three
  // 0-based point indices per triangle.
  virtual HRESULT GetMeshSurfaceData(double** points, double** normals, int** triangles) = 0;
};

KOV_DEFINE_IID(KOVIExchangeMeshSurface)
KOV_DECLARE_VAR(KOVIExchangeMeshSurface)
