// KOVStepImpFrame: an origin with the orthonormal axes X, Y = Z x X and Z of a read placement.
#pragma once
#include <cmath>

struct KOVStepImpFrame {
  double c[3] = {0.0, 0.0, 0.0};
  double x[3] = {0.0, 0.0, 0.0};
  double y[3] = {0.0, 0.0, 0.0};
  double z[3] = {0.0, 0.0, 0.0};

  // Y from Z and X as the reader left them.
  void CompleteY() {
    y[0] = z[1] * x[2] - z[2] * x[1];
    y[1] = z[2] * x[0] - z[0] * x[2];
    y[2] = z[0] * x[1] - z[1] * x[0];
  }
  // out = c + a * x + b * y + h * z
  void At(double a, double b, double h, double out[3]) const {
    for (int k = 0; k < 3; ++k) out[k] = c[k] + a * x[k] + b * y[k] + h * z[k];
  }
};

inline void KOVStepCopy3(const double from[3], double to[3]) {
  for (int k = 0; k < 3; ++k) to[k] = from[k];
}
