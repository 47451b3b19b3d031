// KOVMathPoint: a 3D point; the difference of two points is a vector.
#pragma once
#include "KOVExport.h"
#include "KOVMathVector.h"

// Holds three coordinates by value, starting at the origin, and keeps positions apart from
// displacements through its operators. Subtracting two points gives a KOVMathVector, adding or
// subtracting a vector gives another point, and no operator adds two points. Lengths are left to
// the vector class.
class KOV_EXPORT KOVMathPoint {
 public:
  constexpr KOVMathPoint() = default;
  constexpr KOVMathPoint(double x, double y, double z) : _x(x), _y(y), _z(z) {}
  // The array must hold at least three doubles; explicit keeps a bare pointer from silently
  // becoming a point.
  explicit KOVMathPoint(const double xyz[3]) : _x(xyz[0]), _y(xyz[1]), _z(xyz[2]) {}

  double GetX() const { return _x; }
  double GetY() const { return _y; }
  double GetZ() const { return _z; }
  void GetCoord(double& x, double& y, double& z) const { x = _x, y = _y, z = _z; }
  void GetCoord(double xyz[3]) const { xyz[0] = _x, xyz[1] = _y, xyz[2] = _z; }
  void SetCoord(double x, double y, double z) { _x = x, _y = y, _z = z; }

  double DistanceTo(const KOVMathPoint& o) const { return (*this - o).Norm(); }
  // The position vector of the point.
  KOVMathVector AsVector() const { return {_x, _y, _z}; }

  KOVMathVector operator-(const KOVMathPoint& o) const { return {_x - o._x, _y - o._y, _z - o._z}; }
  KOVMathPoint operator+(const KOVMathVector& v) const { return {_x + v.GetX(), _y + v.GetY(), _z + v.GetZ()}; }
  KOVMathPoint operator-(const KOVMathVector& v) const { return {_x - v.GetX(), _y - v.GetY(), _z - v.GetZ()}; }
  // Exact comparison; use DistanceTo where a tolerance is needed.
  bool operator==(const KOVMathPoint& o) const { return _x == o._x && _y == o._y && _z == o._z; }

 private:
  double _x = 0.0, _y = 0.0, _z = 0.0;
};
