// KOVStepImpCurveStyle: line type and width of wireframe-like elements, from the current file's curve styles.
#pragma once

class KOVStepImpCurveStyle {
 public:
  // entry is the element's colour-lookup result; defaults type 1 and width 0.13.
  static void Get(int entry, int& type, double& width);
};
