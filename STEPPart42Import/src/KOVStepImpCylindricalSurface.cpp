// KOVStepImpCylindricalSurface: placement, radius and normals of a cylinder in model units.
#include "KOVStepImpCylindricalSurface.h"

#include <cmath>

#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

namespace {

// Serves a cylinder's origin, axis, radius and normals from its STEP instance. GetCylinderData and
// GetNormal share one reading helper, which takes the element's conversion factors, lets the
// reader fill centre, Z, X and radius, and then completes Y. The class keeps nothing between
// calls, so factors set on the element later take effect at the next query.
int ReadCylinder(KOVStepImpElement& element, KOVStepImpFrame& frame, double& radius) {
  double angle = 1.0, length = 1.0;
  element.GetConversionFactors(&angle, &length);
  GetStepTrace()->TraPut(2, "KOVStepImpCylindricalSurface GetConversionFactors(%f, %f)\n", angle, length);
  const int read =
      KOVStepReadCylindricalSurface(element.GetSdaiInstance(), frame.c, frame.z, frame.x, &radius, angle, length);
  frame.CompleteY();
  return read;
}

}  // namespace

KOVStepImpCylindricalSurface::KOVStepImpCylindricalSurface(DXSdaiAppInstance* instance)
    : KOVStepImpSurface(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp CylindricalSurface...\n");
}

KOVStepImpCylindricalSurface::~KOVStepImpCylindricalSurface() {
  GetStepTrace()->TraPut(8, "Destructor KOVStep Imp CylindricalSurface...\n");
}

HRESULT KOVStepImpCylindricalSurface::GetCylinderData(double origin[3], double axis[3], double* radius,
                                                      KOVBaseUnknown_var& support) try {
  support = nullptr;
  GetStepTrace()->TraPut(8, "Start KOVStepImpCylindricalSurface::GetCylinderData\n");
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  // The radius is read into a local and the placement into the frame, so a failed read leaves the
  // caller's origin, axis and radius untouched.
  double r = 0.0;
  if (!ReadCylinder(*this, frame, r)) return E_FAIL;
  KOVStepCopy3(frame.c, origin);
  KOVStepCopy3(frame.z, axis);
  *radius = r;
  GetStepTrace()->TraPut(8, "End KOVStepImpCylindricalSurface::GetCylinderData\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::CylinderData, error);
}

HRESULT KOVStepImpCylindricalSurface::GetCylinderInfo(double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  return E_NOTIMPL;
}

HRESULT KOVStepImpCylindricalSurface::GetNormal(int count, const double* uv, double* normals) {
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double r = 0.0;
  if (!ReadCylinder(*this, frame, r)) return E_FAIL;
  for (int i = 0; i < count; ++i) {
    const double u = uv[2 * i];
    // The normal depends on u alone, so the second number of each pair is skipped: u = 0 gives X
    // and u = pi/2 gives Y. Pair i = 1 is read from uv[2] and written to normals[3] to normals[5].
    for (int k = 0; k < 3; ++k) normals[3 * i + k] = std::cos(u) * frame.x[k] + std::sin(u) * frame.y[k];
  }
  return S_OK;
}

HRESULT KOVStepImpCylindricalSurface::GetTangents(int, const double*, double*, double*) { return E_FAIL; }
HRESULT KOVStepImpCylindricalSurface::GetParamAtPoint(int, const double*, double*) { return E_FAIL; }
