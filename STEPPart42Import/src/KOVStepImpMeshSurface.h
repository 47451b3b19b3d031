// KOVStepImpMeshSurface: a triangulated face or surface set presented as a mesh surface.
#pragma once
#include "KOVIExchangeMeshSurface.h"
#include "KOVIExchangeSurface.h"
#include "KOVStepImpElement.h"

class KOVStepImpMeshSurface : public KOVStepImpElement, public KOVIExchangeMeshSurface, public KOVIExchangeSurface {
  KOV_EXTENDS(KOVStepImpMeshSurface, KOVStepImpElement, KOVIExchangeMeshSurface, KOVIExchangeSurface)
 public:
  explicit KOVStepImpMeshSurface(DXSdaiAppInstance* instance);

  // E_FAIL unless the counts agree: PNMAX points named by PNINDEX, at least one triangle.
  HRESULT GetMeshSurfaceInfo(int* pointCount, int* normalCount, int* triangleCount, short* singleNormal) override;
  HRESULT GetMeshSurfaceData(double** points, double** normals, int** triangles) override;

  HRESULT GetNormal(int count, const double* uv, double* normals) override;
  HRESULT GetTangents(int count, const double* uv, double* du, double* dv) override;
  HRESULT GetSurfaceType(KOVIID* id) override;
  HRESULT GetParameterRelimitation(double uvMin[2], double uvMax[2], KOVBaseUnknown_var& support) override;
  HRESULT GetParamAtPoint(int count, const double* uv, double* points) override;

 private:
  struct Counts {
    int points = 0, normals = 0, triangles = 0;
    short single = 0;
  };
  bool ReadCounts(Counts& counts) const;
};
