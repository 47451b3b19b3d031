// KOVMathVector: a 3D vector with dot, cross and norm.
#pragma once
#include <cmath>

#include "KOVExport.h"

// Small value type for directions and displacements, zero by default. Its operators return new
// vectors, while SetCoord, Normalize and += change the object itself. Norm is built on Dot, and
// Normalize on Norm.
class KOV_EXPORT KOVMathVector {
 public:
  constexpr KOVMathVector() = default;
  constexpr KOVMathVector(double x, double y, double z) : _x(x), _y(y), _z(z) {}
  explicit KOVMathVector(const double xyz[3]) : _x(xyz[0]), _y(xyz[1]), _z(xyz[2]) {}

  double GetX() const { return _x; }
  double GetY() const { return _y; }
  double GetZ() const { return _z; }
  void GetCoord(double& x, double& y, double& z) const { x = _x, y = _y, z = _z; }
  void GetCoord(double xyz[3]) const { xyz[0] = _x, xyz[1] = _y, xyz[2] = _z; }
  void SetCoord(double x, double y, double z) { _x = x, _y = y, _z = z; }

  double Dot(const KOVMathVector& o) const { return _x * o._x + _y * o._y + _z * o._z; }
  // Right-handed and order-dependent: (1,0,0) cross (0,1,0) gives (0,0,1), and swapping the
  // operands flips the sign.
  KOVMathVector Cross(const KOVMathVector& o) const {
    return {_y * o._z - _z * o._y, _z * o._x - _x * o._z, _x * o._y - _y * o._x};
  }
  double Norm() const { return std::sqrt(Dot(*this)); }
  // Scales to length 1; answers false and leaves a zero vector untouched.
  bool Normalize() {
    double n = Norm();
    // Written as !(n > 0.0) so that a NaN length is refused along with zero; an infinite one would
    // otherwise turn finite components into zeros.
    if (!(n > 0.0) || !std::isfinite(n)) return false;
    // The length is taken once beforehand, so all components share one divisor: (3,0,4) has n = 5
    // and becomes (0.6,0,0.8).
    _x /= n, _y /= n, _z /= n;
    return true;
  }

  KOVMathVector operator+(const KOVMathVector& o) const { return {_x + o._x, _y + o._y, _z + o._z}; }
  KOVMathVector operator-(const KOVMathVector& o) const { return {_x - o._x, _y - o._y, _z - o._z}; }
  KOVMathVector operator-() const { return {-_x, -_y, -_z}; }
  KOVMathVector operator*(double s) const { return {_x * s, _y * s, _z * s}; }
  friend KOVMathVector operator*(double s, const KOVMathVector& v) { return v * s; }
  KOVMathVector& operator+=(const KOVMathVector& o) { return *this = *this + o; }
  bool operator==(const KOVMathVector& o) const { return _x == o._x && _y == o._y && _z == o._z; }

 private:
  double _x = 0.0, _y = 0.0, _z = 0.0;
};
