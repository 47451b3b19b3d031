// Readers of tessellated geometry: triangulated faces and indexed points of a coordinates list.
#pragma once
#include <vector>

#include "KOVUnicodeString.h"

class DXSdaiAggrInstance;
class DXSdaiAppInstance;

// Readers answer 1 or 0 and write into caller-owned outputs, never more than the caller's count. Indices of
// the file are 1-based; the triangle reader gives them 0-based. Points are three doubles times the length factor.

int KOVStepReadTessIntAttribute(DXSdaiAppInstance* instance, const KOVUnicodeString& name);
std::vector<int> KOVStepReadTessIntList(const DXSdaiAggrInstance* list);
std::vector<double> KOVStepReadTessRealList(const DXSdaiAggrInstance* list);
int KOVStepReadTessCoordinates(const DXSdaiAggrInstance* point, int offset, double* out, double length);
// n indices into the POSITION_COORDS of the coordinates list; each must lie in 1..number of points.
int KOVStepReadTessIndexedPoints(DXSdaiAppInstance* coordinates, const DXSdaiAggrInstance* indices, int n, double* out,
                                 double length);
// 0 when a strip or fan is missing or has fewer than three indices.
int KOVStepReadTessTriangleCount(DXSdaiAppInstance* face);
int KOVStepReadTessFaceInfo(DXSdaiAppInstance* face, int* pnmax, int* nbNormals, int* nbTriangles,
                            short* singleNormal);
int KOVStepReadTessFacePoints(DXSdaiAppInstance* face, int n, double* out, double length);
// Writes at most triangleCount triangles; 0 when the face holds another number or an index names no point of
// the face (1..PNMAX, or 1..number of coordinates when the face has no PNMAX).
int KOVStepReadTessFaceTriangles(DXSdaiAppInstance* face, int triangleCount, int* indices);
int KOVStepReadTessVertexPoint(DXSdaiAppInstance* vertex, double point[3], double length);
