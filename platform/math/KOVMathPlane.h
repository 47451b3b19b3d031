// KOVMathPlane: origin and two directions; the point at (u, v) is O + u·U + v·V.
#pragma once
#include "KOVExport.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVTypes.h"

class KOV_EXPORT KOVMathPlane {
 public:
  // The XY plane through the origin.
  KOVMathPlane();
  KOVMathPlane(const KOVMathPoint& origin, const KOVMathVector& first, const KOVMathVector& second);

  // Plane through three points: U is P1-P0 normalised, V completes an orthonormal pair in the plane.
  // E_FAIL (plane untouched) when the points are coincident or collinear.
  HRESULT Set(const KOVMathPoint& p0, const KOVMathPoint& p1, const KOVMathPoint& p2);

  const KOVMathPoint& GetOrigin() const { return _origin; }
  const KOVMathVector& GetFirstDirection() const { return _first; }
  const KOVMathVector& GetSecondDirection() const { return _second; }
  // Unit normal U×V; zero when the directions are parallel.
  KOVMathVector GetNormal() const;
  KOVMathPoint Evaluate(double u, double v) const { return _origin + _first * u + _second * v; }
  // Signed distance along the normal.
  double DistanceTo(const KOVMathPoint& p) const { return GetNormal().Dot(p - _origin); }

  // 0: parallel and distinct, 1: the planes cut along a line, 2: the same plane.
  int Intersect(const KOVMathPlane& other) const;

 private:
  KOVMathPoint _origin;
  KOVMathVector _first{1, 0, 0};
  KOVMathVector _second{0, 1, 0};
};
