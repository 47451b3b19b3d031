// KOVMathTransformation: p -> R·p + t, a placement made of a 3x3 matrix and a translation.
#pragma once
#include "KOVExport.h"
#include "KOVMath3x3Matrix.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"

class KOV_EXPORT KOVMathTransformation {
 public:
  // The identity.
  KOVMathTransformation() = default;
  KOVMathTransformation(const KOVMath3x3Matrix& matrix, const KOVMathVector& translation)
      : _matrix(matrix), _translation(translation) {}

  const KOVMath3x3Matrix& GetDataMatrix() const { return _matrix; }
  const KOVMathVector& GetDataVector() const { return _translation; }
  void SetDataMatrix(const KOVMath3x3Matrix& m) { _matrix = m; }
  void SetDataVector(const KOVMathVector& t) { _translation = t; }

  KOVMathPoint Apply(const KOVMathPoint& p) const { return _matrix * p + _translation; }
  // Directions are not translated.
  KOVMathVector Apply(const KOVMathVector& v) const { return _matrix * v; }
  KOVMathPoint operator*(const KOVMathPoint& p) const { return Apply(p); }
  // (A * B) applies B first, then A.
  KOVMathTransformation operator*(const KOVMathTransformation& b) const {
    return {_matrix * b._matrix, _matrix * b._translation + _translation};
  }
  // Writes the inverse and answers true; false (inverse untouched) when the matrix is singular.
  bool Inverse(KOVMathTransformation& inverse) const {
    KOVMath3x3Matrix r;
    if (!_matrix.Inverse(r)) return false;
    inverse = {r, -(r * _translation)};
    return true;
  }
  bool IsIdentity(double tolerance = 0.0) const {
    return _matrix.IsIdentity(tolerance) && _translation.Norm() <= tolerance;
  }

 private:
  KOVMath3x3Matrix _matrix;
  KOVMathVector _translation;
};
