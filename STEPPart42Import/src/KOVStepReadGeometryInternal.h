// Readers of hyperbolas and B-spline data, internal to the shape import; every output is bounded by a capacity.
#pragma once

class DXSdaiAppInstance;

int KOVStepReadHyperbola(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                         double* semiAxis, double* semiImagAxis, double angle, double length);

int KOVStepReadBSplineCurveInfo(DXSdaiAppInstance* instance, int* degree, int* nbControlPoints, int* closed,
                                int* selfIntersect);
// capacity is the number of points the array holds; a curve with more answers 0 without writing past it.
int KOVStepReadBSplineCurveControlPoints(DXSdaiAppInstance* instance, int capacity, double* points, double angle,
                                         double length);
// Distinct knots and their multiplicities: both lists must have the same length, at most capacity.
int KOVStepReadBSplineCurveKnots(DXSdaiAppInstance* instance, int capacity, int* multiplicities, double* knots,
                                 int* count);
// Exactly n weights; a null array only checks them.
int KOVStepReadBSplineCurveWeights(DXSdaiAppInstance* instance, int n, double* weights);
// The full vector of n knots, each distinct knot repeated by its multiplicity; 0 with nothing written unless the
// multiplicities add up to n and the knots do not decrease. A null array only checks them.
int KOVStepReadBSplineCurveKnotVector(DXSdaiAppInstance* instance, int n, double* knots);

int KOVStepReadBSplineSurfaceInfo(DXSdaiAppInstance* instance, int* uDegree, int* vDegree, int* nbU, int* nbV,
                                  int* uClosed, int* vClosed, int* selfIntersect);
// The grid must be nU x nV with every row of nV points; point (i, j) is stored at 3 * (i + j * nU). A null array
// only checks the grid.
int KOVStepReadBSplineSurfaceControlPoints(DXSdaiAppInstance* instance, int nU, int nV, double* points, double angle,
                                           double length);
int KOVStepReadBSplineSurfaceKnots(DXSdaiAppInstance* instance, int uCapacity, int* uMultiplicities, double* uKnots,
                                   int* uCount, int vCapacity, int* vMultiplicities, double* vKnots, int* vCount);
// Weight (i, j) at i + j * nU; the grid must be nU x nV and n = nU * nV. A null array only checks the grid.
int KOVStepReadBSplineSurfaceWeights(DXSdaiAppInstance* instance, int nU, int nV, double* weights);
// Both full knot vectors, as the curve's; nothing is written unless both directions are sound.
int KOVStepReadBSplineSurfaceKnotVectors(DXSdaiAppInstance* instance, int nu, double* uKnots, int nv,
                                         double* vKnots);
