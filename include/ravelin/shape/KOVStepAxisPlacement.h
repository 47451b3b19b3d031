// KOVStepAxisPlacement: the frame of an AXIS2_PLACEMENT_3D, read by the one rule of every road that meets one.
#pragma once
#include "KOVExport.h"
#include "KOVMath3x3Matrix.h"
#include "KOVMathPoint.h"

class DXSdaiAppInstance;

// The shape elements and the placements of the product structure read a placement through
// KOVStepReadAxis2Placement3D and complete it with Y = Z x X, so that one placement gives one frame everywhere.
class KOV_EXPORT KOVStepAxisPlacement {
 public:
  // 1 with the origin (times the length factor) and the axes X, Y, Z as the matrix's columns; 0 when the placement
  // cannot be read, the outputs then untouched.
  static int Read(DXSdaiAppInstance* placement, double angle, double length, KOVMathPoint& origin,
                  KOVMath3x3Matrix& axes);
};
