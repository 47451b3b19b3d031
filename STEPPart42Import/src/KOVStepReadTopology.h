// Readers of the topology attributes that link solids, faces, loops, edges and vertices, and curve-bounded surfaces.
#pragma once

class DXSdaiAppInstance;

// Every reader answers 1 on success and 0 on failure; outputs may then be partly written. Callers size the
// arrays from the matching count reader. Orientations are +1 / -1, outer and same-sense flags 1 / 0.

int KOVStepReadBoundariesInfo(DXSdaiAppInstance* surface, int* n);
int KOVStepReadBoundaries(DXSdaiAppInstance* surface, DXSdaiAppInstance** boundaries, int* isOuter);
int KOVStepReadBasisSurface(DXSdaiAppInstance* surface, DXSdaiAppInstance** basis);

int KOVStepReadFaceBoundsInfo(DXSdaiAppInstance* face, int* n);
// A bound whose BOUND is missing gives a null loop there and the answer 0; the other bounds are still read.
int KOVStepReadFaceBounds(DXSdaiAppInstance* face, DXSdaiAppInstance** loops, int* orientations, int* isOuter);
int KOVStepReadFaceGeometry(DXSdaiAppInstance* face, DXSdaiAppInstance** surface);
// Always 1; sameSense is 1 only when SAME_SENSE is true.
int KOVStepReadFaceSameSense(DXSdaiAppInstance* face, int* sameSense);

int KOVStepReadEdgeListInfo(DXSdaiAppInstance* loop, int* n);
// A member that names no instance gives a null edge there and the answer 0; the other members are still read.
int KOVStepReadEdgeList(DXSdaiAppInstance* loop, DXSdaiAppInstance** edges);
int KOVStepReadOrientedEdge(DXSdaiAppInstance* orientedEdge, DXSdaiAppInstance** edge, int* orientation);
int KOVStepReadEdgeCurve(DXSdaiAppInstance* edge, DXSdaiAppInstance** geometry, int* sameSense);
int KOVStepReadEdgeStart(DXSdaiAppInstance* edge, DXSdaiAppInstance** vertex);
int KOVStepReadEdgeEnd(DXSdaiAppInstance* edge, DXSdaiAppInstance** vertex);
int KOVStepReadVertexGeometry(DXSdaiAppInstance* vertex, double point[3], double angle, double length);
