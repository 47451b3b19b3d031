// 3x3 matrix arithmetic with a scale-aware singularity test.
#include "KOVMath3x3Matrix.h"

#include <cmath>

namespace {
// Relative to the product of the column lengths, so the test does not depend on units.
constexpr double kSingularRatio = 1e-12;
}  // namespace

KOVMath3x3Matrix::KOVMath3x3Matrix() : _a{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

// Storage is row-major while the arguments are columns, so their components are interleaved: x
// lands in _a[0], _a[3] and _a[6], which is where GetColumn(0) reads it back.
KOVMath3x3Matrix::KOVMath3x3Matrix(const KOVMathVector& x, const KOVMathVector& y, const KOVMathVector& z)
    : _a{x.GetX(), y.GetX(), z.GetX(), x.GetY(), y.GetY(), z.GetY(), x.GetZ(), y.GetZ(), z.GetZ()} {}

void KOVMath3x3Matrix::SetCoef(double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                               double a32, double a33) {
  const double c[9] = {a11, a12, a13, a21, a22, a23, a31, a32, a33};
  SetCoef(c);
}

void KOVMath3x3Matrix::SetCoef(const double coef[9]) {
  for (int i = 0; i < 9; ++i) _a[i] = coef[i];
}

void KOVMath3x3Matrix::GetCoef(double& a11, double& a12, double& a13, double& a21, double& a22, double& a23,
                               double& a31, double& a32, double& a33) const {
  a11 = _a[0], a12 = _a[1], a13 = _a[2];
  a21 = _a[3], a22 = _a[4], a23 = _a[5];
  a31 = _a[6], a32 = _a[7], a33 = _a[8];
}

void KOVMath3x3Matrix::GetCoef(double coef[9]) const {
  for (int i = 0; i < 9; ++i) coef[i] = _a[i];
}

// The index is not checked and must be 0, 1 or 2; the entries of one column lie three apart.
KOVMathVector KOVMath3x3Matrix::GetColumn(int column) const { return {_a[column], _a[3 + column], _a[6 + column]}; }

double KOVMath3x3Matrix::Determinant() const {
  return _a[0] * (_a[4] * _a[8] - _a[5] * _a[7]) - _a[1] * (_a[3] * _a[8] - _a[5] * _a[6]) +
         _a[2] * (_a[3] * _a[7] - _a[4] * _a[6]);
}

KOVMath3x3Matrix KOVMath3x3Matrix::Transpose() const {
  KOVMath3x3Matrix t;
  t.SetCoef(_a[0], _a[3], _a[6], _a[1], _a[4], _a[7], _a[2], _a[5], _a[8]);
  return t;
}

bool KOVMath3x3Matrix::IsSingular() const {
  // The product of the column lengths is the largest value |det| can reach, so their ratio
  // measures how close the columns are to being dependent. For diag(1, 1, 1e-13) both are 1e-13,
  // the ratio is 1 and the matrix counts as regular despite its tiny determinant.
  double scale = GetColumn(0).Norm() * GetColumn(1).Norm() * GetColumn(2).Norm();
  double det = Determinant();
  // Must precede the ratio test: a NaN determinant would compare false there and pass as regular.
  // A zero column makes scale 0 and is caught here too.
  if (!std::isfinite(det) || !std::isfinite(scale) || !(scale > 0.0)) return true;
  return std::fabs(det) <= kSingularRatio * scale;
}

bool KOVMath3x3Matrix::Inverse(KOVMath3x3Matrix& inverse) const {
  if (IsSingular()) return false;
  double d = Determinant();
  const double* a = _a;
  // Each entry is a cofactor, already transposed, over the determinant. All nine arguments are
  // computed before SetCoef stores any, so inverse may be this same matrix.
  inverse.SetCoef((a[4] * a[8] - a[5] * a[7]) / d, (a[2] * a[7] - a[1] * a[8]) / d, (a[1] * a[5] - a[2] * a[4]) / d,
                  (a[5] * a[6] - a[3] * a[8]) / d, (a[0] * a[8] - a[2] * a[6]) / d, (a[2] * a[3] - a[0] * a[5]) / d,
                  (a[3] * a[7] - a[4] * a[6]) / d, (a[1] * a[6] - a[0] * a[7]) / d, (a[0] * a[4] - a[1] * a[3]) / d);
  return true;
}

bool KOVMath3x3Matrix::IsIdentity(double tolerance) const {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(Get(r, c) - (r == c ? 1.0 : 0.0)) > tolerance) return false;
  return true;
}

KOVMath3x3Matrix KOVMath3x3Matrix::operator*(const KOVMath3x3Matrix& o) const {
  // Row r of this matrix times column k of o goes to c[r * 3 + k]. With column vectors, the
  // product applies o first.
  double c[9];
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      c[r * 3 + k] = _a[r * 3] * o._a[k] + _a[r * 3 + 1] * o._a[3 + k] + _a[r * 3 + 2] * o._a[6 + k];
  KOVMath3x3Matrix m;
  m.SetCoef(c);
  return m;
}

KOVMathVector KOVMath3x3Matrix::operator*(const KOVMathVector& v) const {
  return {_a[0] * v.GetX() + _a[1] * v.GetY() + _a[2] * v.GetZ(), _a[3] * v.GetX() + _a[4] * v.GetY() + _a[5] * v.GetZ(),
          _a[6] * v.GetX() + _a[7] * v.GetY() + _a[8] * v.GetZ()};
}

KOVMathPoint KOVMath3x3Matrix::operator*(const KOVMathPoint& p) const {
  // A point is mapped like its position vector, so the origin stays fixed; KOVMathTransformation
  // adds the translation.
  KOVMathVector v = *this * p.AsVector();
  return {v.GetX(), v.GetY(), v.GetZ()};
}

bool KOVMath3x3Matrix::operator==(const KOVMath3x3Matrix& o) const {
  // Exact comparison without tolerance: rounding differences make matrices unequal, and one
  // holding a NaN differs even from itself.
  for (int i = 0; i < 9; ++i)
    if (_a[i] != o._a[i]) return false;
  return true;
}
