// Readers of tessellated geometry: triangulated faces and indexed points of a coordinates list.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class DXSdaiAggrInstance;
class DXSdaiAppInstance;

// Readers answer 1 or 0 and write into caller-owned outputs, never more than the caller's count. Indices of
// the file are 1-based; the triangle reader gives them 0-based. Points are three doubles times the length factor.

KOV_EXPORT int KOVStepReadTessIntAttribute(DXSdaiAppInstance* instance, const KOVUnicodeString& name);
KOV_EXPORT std::vector<int> KOVStepReadTessIntList(const DXSdaiAggrInstance* list);
KOV_EXPORT std::vector<double> KOVStepReadTessRealList(const DXSdaiAggrInstance* list);
KOV_EXPORT int KOVStepReadTessCoordinates(const DXSdaiAggrInstance* point, int offset, double* out, double length);
// n indices into the POSITION_COORDS of the coordinates list; each must lie in 1..number of points.
KOV_EXPORT int KOVStepReadTessIndexedPoints(DXSdaiAppInstance* coordinates, const DXSdaiAggrInstance* indices, int n,
                                            double* out, double length);
// 0 when a strip or fan is missing or has fewer than three indices.
KOV_EXPORT int KOVStepReadTessTriangleCount(DXSdaiAppInstance* face);
KOV_EXPORT int KOVStepReadTessFaceInfo(DXSdaiAppInstance* face, int* pnmax, int* nbNormals, int* nbTriangles,
                                       short* singleNormal);
KOV_EXPORT int KOVStepReadTessFacePoints(DXSdaiAppInstance* face, int n, double* out, double length);
// Writes at most triangleCount triangles; 0 when the face holds another number or an index names no point of
// the face (1..PNMAX, or 1..number of coordinates when the face has no PNMAX).
KOV_EXPORT int KOVStepReadTessFaceTriangles(DXSdaiAppInstance* face, int triangleCount, int* indices);
KOV_EXPORT int KOVStepReadTessVertexPoint(DXSdaiAppInstance* vertex, double point[3], double length);
