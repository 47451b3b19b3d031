// KOVMath3x3Matrix: 3x3 matrix built from its columns, coefficients read and written row by row.
#pragma once
#include "KOVExport.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"

class KOV_EXPORT KOVMath3x3Matrix {
 public:
  // The identity.
  KOVMath3x3Matrix();
  // X, Y and Z are the columns: the matrix maps the unit axes onto them.
  KOVMath3x3Matrix(const KOVMathVector& x, const KOVMathVector& y, const KOVMathVector& z);

  // Row-major: a11 a12 a13 a21 ... a33.
  void SetCoef(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
               double a33);
  void SetCoef(const double coef[9]);
  void GetCoef(double& a11, double& a12, double& a13, double& a21, double& a22, double& a23, double& a31,
               double& a32, double& a33) const;
  void GetCoef(double coef[9]) const;
  // Row and column from 0 to 2.
  double Get(int row, int column) const { return _a[row * 3 + column]; }
  KOVMathVector GetColumn(int column) const;

  double Determinant() const;
  KOVMath3x3Matrix Transpose() const;
  // Writes the inverse and answers true; answers false and leaves inverse untouched when the
  // matrix is singular (or not finite), so a degenerate frame never yields inf or NaN.
  bool Inverse(KOVMath3x3Matrix& inverse) const;
  bool IsSingular() const;
  bool IsIdentity(double tolerance = 0.0) const;

  KOVMath3x3Matrix operator*(const KOVMath3x3Matrix& o) const;
  KOVMathVector operator*(const KOVMathVector& v) const;
  KOVMathPoint operator*(const KOVMathPoint& p) const;
  bool operator==(const KOVMath3x3Matrix& o) const;

 private:
  double _a[9];
};
