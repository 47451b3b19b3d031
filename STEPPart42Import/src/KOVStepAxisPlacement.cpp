// KOVStepAxisPlacement: an AXIS2_PLACEMENT_3D read into a point and a matrix of its axes.
#include "KOVStepAxisPlacement.h"

#include "KOVMathVector.h"
#include "KOVStepReadGeometry.h"

int KOVStepAxisPlacement::Read(DXSdaiAppInstance* placement, double angle, double length, KOVMathPoint& origin,
                               KOVMath3x3Matrix& axes) {
  if (!placement) return 0;
  double o[3] = {0, 0, 0}, z[3] = {0, 0, 0}, x[3] = {0, 0, 0};
  if (!KOVStepReadAxis2Placement3D(placement, o, z, x, angle, length)) return 0;
  const KOVMathVector zAxis(z), xAxis(x);
  origin = KOVMathPoint(o);
  axes = KOVMath3x3Matrix(xAxis, zAxis.Cross(xAxis), zAxis);
  return 1;
}
