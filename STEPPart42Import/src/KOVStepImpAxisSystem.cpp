// KOVStepImpAxisSystem: the orthonormal frame of a placement as a matrix with the axes as columns.
#include "KOVStepImpAxisSystem.h"

#include "KOVStepImpCurveStyle.h"
#include "KOVStepImpFrame.h"
#include "KOVStepReadGeometry.h"

// Reads a placement into an axis matrix and an origin, and takes line type and width from the
// style found through the colour lookup.
KOVStepImpAxisSystem::KOVStepImpAxisSystem(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}

int KOVStepImpAxisSystem::GetCoordinateSystemData(double axes[9], double origin[3]) {
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return 0;
  KOVStepImpFrame frame;
  const int read = KOVStepReadAxis2Placement3D(instance, origin, frame.z, frame.x, angle, length);
  // The read fills only z and x, so y can be completed only after it.
  frame.CompleteY();
  for (int row = 0; row < 3; ++row) {
    // Storage is row by row: the x axis fills entries 0, 3 and 6.
    axes[3 * row] = frame.x[row];
    axes[3 * row + 1] = frame.y[row];
    axes[3 * row + 2] = frame.z[row];
  }
  return read;
}

HRESULT KOVStepImpAxisSystem::GetElemTypeValue(int& type) {
  // The lookup handles type and width together; this width is discarded.
  double width = 0.13;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}

HRESULT KOVStepImpAxisSystem::GetElemWidthValue(double& width) {
  int type = 1;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}
