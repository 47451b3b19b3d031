// KOVStepImpCircle: centre, axis, radius and points of a circle in model units.
#include "KOVStepImpCircle.h"

#include <cmath>

#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

namespace {

// Shared reader of the getters below: it fetches the element's conversion factors and has the
// centre, axis, reference direction and radius read with them, so callers do no scaling. The
// reader is given no Y, hence CompleteY before the frame can place points. A zero result means the
// circle could not be read.
int ReadCircle(KOVStepImpElement& element, KOVStepImpFrame& frame, double& radius) {
  double angle = 1.0, length = 1.0;
  element.GetConversionFactors(&angle, &length);
  GetStepTrace()->TraPut(2, "KOVStepImpCircle GetConversionFactors(%f, %f)\n", angle, length);
  const int read = KOVStepReadCircle(element.GetSdaiInstance(), frame.c, frame.z, frame.x, &radius, angle, length);
  frame.CompleteY();
  return read;
}

}  // namespace

KOVStepImpCircle::KOVStepImpCircle(DXSdaiAppInstance* instance) : KOVStepImpCurve(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp Circle...\n");
}

KOVStepImpCircle::~KOVStepImpCircle() { GetStepTrace()->TraPut(8, "Destructor KOVStep Imp Circle...\n"); }

// A relimited circle answers from the stored bounds alone. If it was relimited by parameters,
// there are no stored points and the base answers E_NOINTERFACE.
HRESULT KOVStepImpCircle::GetEndPoints(double start[3], double end[3]) {
  if (IsRelimited()) return BaseEndPoints(start, end);
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double radius = 0.0;
  if (!ReadCircle(*this, frame, radius)) return E_FAIL;
  // Local (radius, 0, 0) is the point at angle 0: centre (1, 2, 0), X (1, 0, 0) and radius 5 give
  // (6, 2, 0).
  frame.At(radius, 0.0, 0.0, start);
  KOVStepCopy3(start, end);
  return S_OK;
}

// A circle relimited by points answers E_NOINTERFACE here, as it holds no parameters.
HRESULT KOVStepImpCircle::GetParamExtents(double* first, double* second) {
  if (IsRelimited()) return BaseParamExtents(first, second);
  *first = 0.0;
  *second = 0.0;
  return S_OK;
}

HRESULT KOVStepImpCircle::GetCircleData(double centre[3], double axis[3], double* radius) try {
  GetStepTrace()->TraPut(8, "Start KOVStepImpCircle::GetCircleData 1\n");
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double r = 0.0;
  // Reading into locals first keeps the caller's arrays unchanged when the read fails.
  if (!ReadCircle(*this, frame, r)) return E_FAIL;
  KOVStepCopy3(frame.c, centre);
  KOVStepCopy3(frame.z, axis);
  *radius = r;
  GetStepTrace()->TraPut(8, "End KOVStepImpCircle::GetCircleData 1\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::CircleData, error);
}

HRESULT KOVStepImpCircle::GetCircleData(int count, const double* angles, double* points) try {
  GetStepTrace()->TraPut(8, "Start KOVStepImpCircle::GetCircleData 2\n");
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double r = 0.0;
  if (!ReadCircle(*this, frame, r)) return E_FAIL;
  // Angles go straight to cos and sin, so they are radians whatever the file's angle unit. The
  // caller provides 3 * count doubles: with radius 2, an angle of pi/2 at index 1 puts local (0,
  // 2, 0) into points[3] to points[5]. A count of 0 writes nothing and is still S_OK.
  for (int i = 0; i < count; ++i)
    frame.At(r * std::cos(angles[i]), r * std::sin(angles[i]), 0.0, points + 3 * i);
  GetStepTrace()->TraPut(8, "End KOVStepImpCircle::GetCircleData 2\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::CirclePoints, error);
}
