// Readers of the geometric attributes of STEP instances, scaled to model units by the context's factors.
#pragma once
#include "KOVExport.h"

class DXSdaiAppInstance;

// Every reader answers 1 on success and 0 on failure (some outputs may then be written already); the
// instance must not be null. angle and length are the factors of the representation context. Points and
// directions are three doubles; a 2D point or direction reads z = 0. Axis frames come back orthonormal.

KOV_EXPORT int KOVStepReadCartesianPoint(DXSdaiAppInstance* instance, double point[3], double angle, double length);
// Direction ratios times f; not normalised. Answers 0 for a null vector.
KOV_EXPORT int KOVStepReadDirection(DXSdaiAppInstance* instance, double dir[3], double a, double f);
// ORIENTATION times the length factor, MAGNITUDE as written.
KOV_EXPORT int KOVStepReadVector(DXSdaiAppInstance* instance, double dir[3], double* magnitude, double angle,
                                 double length);
KOV_EXPORT int KOVStepReadAxis1Placement(DXSdaiAppInstance* instance, double origin[3], double axis[3], double angle,
                                         double length);
// axis and refDir unit and orthogonal; defaults (0, 0, 1) and (1, 0, 0). An axis whose ratios have no computable
// length (overflow, underflow) is null.
KOV_EXPORT int KOVStepReadAxis2Placement3D(DXSdaiAppInstance* instance, double origin[3], double axis[3],
                                           double refDir[3], double angle, double length);
// dir is the DIR vector times its magnitude.
KOV_EXPORT int KOVStepReadLine(DXSdaiAppInstance* instance, double origin[3], double dir[3], double angle,
                               double length);
KOV_EXPORT int KOVStepReadCircle(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                                 double* radius, double angle, double length);
KOV_EXPORT int KOVStepReadEllipse(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                                  double* semiAxis1, double* semiAxis2, double angle, double length);
KOV_EXPORT int KOVStepReadParabola(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                                   double* focalDist, double angle, double length);
KOV_EXPORT int KOVStepReadPlane(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                                double angle, double length);
KOV_EXPORT int KOVStepReadCylindricalSurface(DXSdaiAppInstance* instance, double origin[3], double axis[3],
                                             double refDir[3], double* radius, double angle, double length);
KOV_EXPORT int KOVStepReadSphericalSurface(DXSdaiAppInstance* instance, double origin[3], double axis[3],
                                           double refDir[3], double* radius, double angle, double length);
// semiAngle in radians (SEMI_ANGLE times the angle factor).
KOV_EXPORT int KOVStepReadConicalSurface(DXSdaiAppInstance* instance, double origin[3], double axis[3],
                                         double refDir[3], double* radius, double* semiAngle, double angle,
                                         double length);
KOV_EXPORT int KOVStepReadToroidalSurface(DXSdaiAppInstance* instance, double origin[3], double axis[3],
                                          double refDir[3], double* majorRadius, double* minorRadius, double angle,
                                          double length);
KOV_EXPORT int KOVStepReadSurfaceOfExtrusion(DXSdaiAppInstance* instance, DXSdaiAppInstance** sweptCurve,
                                             double vector[3], double angle, double length);
KOV_EXPORT int KOVStepReadSurfaceOfRevolution(DXSdaiAppInstance* instance, DXSdaiAppInstance** sweptCurve,
                                              double origin[3], double axis[3], double angle, double length);
KOV_EXPORT int KOVStepReadOffsetSurface(DXSdaiAppInstance* instance, DXSdaiAppInstance** basisSurface, double* distance,
                                        double angle, double length);
KOV_EXPORT int KOVStepReadCompositeCurveInfo(DXSdaiAppInstance* instance, int* nbSegments, int* selfIntersect);
// Reads exactly n segments into segments[0..n-1]; 0 when the curve has fewer.
KOV_EXPORT int KOVStepReadCompositeCurve(DXSdaiAppInstance* instance, int n, DXSdaiAppInstance** segments);
KOV_EXPORT int KOVStepReadPolyLineInfo(DXSdaiAppInstance* instance, int* nbPoints);
// Reads exactly n points into points[0..3n-1]; 0 when the polyline has fewer.
KOV_EXPORT int KOVStepReadPolyLine(DXSdaiAppInstance* instance, int n, double* points, double angle, double length);
