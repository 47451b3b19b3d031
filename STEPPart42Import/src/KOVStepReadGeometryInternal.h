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
int KOVStepReadBSplineCurveWeights(DXSdaiAppInstance* instance, int n, double* weights);

int KOVStepReadBSplineSurfaceInfo(DXSdaiAppInstance* instance, int* uDegree, int* vDegree, int* nbU, int* nbV,
                                  int* uClosed, int* vClosed, int* selfIntersect);
// The grid must be nU x nV with every row of nV points; point (i, j) is stored at 3 * (i + j * nU).
int KOVStepReadBSplineSurfaceControlPoints(DXSdaiAppInstance* instance, int nU, int nV, double* points, double angle,
                                           double length);
int KOVStepReadBSplineSurfaceKnots(DXSdaiAppInstance* instance, int uCapacity, int* uMultiplicities, double* uKnots,
                                   int* uCount, int vCapacity, int* vMultiplicities, double* vKnots, int* vCount);
// Weight (i, j) at i + j * nU; the grid must be nU x nV and n = nU * nV.
int KOVStepReadBSplineSurfaceWeights(DXSdaiAppInstance* instance, int nU, int nV, double* weights);
