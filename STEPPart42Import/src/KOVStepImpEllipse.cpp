// KOVStepImpEllipse: centre, axes and radii of an ellipse in model units.
#include "KOVStepImpEllipse.h"

#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

namespace {

// Serves an ellipse as centre, axes and radii, and its end points and parameter extents. Each
// query on the ellipse's own geometry rereads it through one helper, with the element's conversion
// factors, and completes the Y axis afterwards. Once the curve is relimited, end points and
// extents come from the base class instead.
int ReadEllipse(KOVStepImpElement& element, KOVStepImpFrame& frame, double& a1, double& a2) {
  double angle = 1.0, length = 1.0;
  element.GetConversionFactors(&angle, &length);
  GetStepTrace()->TraPut(2, "KOVStepImpEllipse GetConversionFactors(%f, %f)\n", angle, length);
  const int read = KOVStepReadEllipse(element.GetSdaiInstance(), frame.c, frame.z, frame.x, &a1, &a2, angle, length);
  frame.CompleteY();
  return read;
}

}  // namespace

KOVStepImpEllipse::KOVStepImpEllipse(DXSdaiAppInstance* instance) : KOVStepImpCurve(instance) {
  GetStepTrace()->TraPut(4, "Constructor StepImpEllipse...\n");
}

KOVStepImpEllipse::~KOVStepImpEllipse() { GetStepTrace()->TraPut(4, "Destructor StepImpEllipse...\n"); }

HRESULT KOVStepImpEllipse::GetEndPoints(double start[3], double end[3]) {
  if (IsRelimited()) return BaseEndPoints(start, end);
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double a1 = 0.0, a2 = 0.0;
  if (!ReadEllipse(*this, frame, a1, a2)) return E_FAIL;
  // A whole ellipse is closed, so both ends are the same point, the one on the X axis at radius
  // a1.
  frame.At(a1, 0.0, 0.0, start);
  KOVStepCopy3(start, end);
  return S_OK;
}

HRESULT KOVStepImpEllipse::GetParamExtents(double* first, double* second) {
  if (IsRelimited()) return BaseParamExtents(first, second);
  *first = 0.0;
  *second = 0.0;
  return S_OK;
}

HRESULT KOVStepImpEllipse::GetEllipseData(double centre[3], double majorDirection[3], double minorDirection[3],
                                          double* majorRadius, double* minorRadius) try {
  GetStepTrace()->TraPut(8, "Start KOVStepImpEllipse::GetEllipseData 2\n");
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double a1 = 0.0, a2 = 0.0;
  if (!ReadEllipse(*this, frame, a1, a2)) return E_FAIL;
  KOVStepCopy3(frame.c, centre);
  // a1 belongs to X and a2 to Y, and either may be the larger one.
  if (a1 >= a2) {
    *majorRadius = a1;
    *minorRadius = a2;
    KOVStepCopy3(frame.x, majorDirection);
    KOVStepCopy3(frame.y, minorDirection);
  } else {
    *majorRadius = a2;
    *minorRadius = a1;
    KOVStepCopy3(frame.y, majorDirection);
    // X is negated because Y x (-X) = Z, while Y x X would give -Z. With a1 = 2 and a2 = 5, the
    // major radius is 5 along Y and the minor one 2 along -X.
    for (int k = 0; k < 3; ++k) minorDirection[k] = -frame.x[k];
  }
  GetStepTrace()->TraPut(8, "End KOVStepImpEllipse::GetEllipseData 2\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::EllipseData, error);
}
