// KOVStepImpConicalSurface: placement, radius and semi-angle of a cone, and points on it.
#include "KOVStepImpConicalSurface.h"

#include <cmath>

#include "KOVEnvironment.h"
#include "KOVMathConstants.h"
#include "KOVMathPoint.h"
#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

namespace {

// Shared reader of the cone getters: it passes the element's angle and length factors to the
// geometry reader, so radius and semi-angle arrive converted, then completes the frame with its Y
// direction. GetConeData adjusts a very small semi-angle afterwards, whereas GetParamAtPoint works
// with the angle as read. A zero result means the cone could not be read.
int ReadCone(KOVStepImpElement& element, KOVStepImpFrame& frame, double& radius, double& semiAngle) {
  double angle = 1.0, length = 1.0;
  element.GetConversionFactors(&angle, &length);
  GetStepTrace()->TraPut(2, "KOVStepImpConicalSurface GetConversionFactors(%f, %f)\n", angle, length);
  const int read = KOVStepReadConicalSurface(element.GetSdaiInstance(), frame.c, frame.z, frame.x, &radius,
                                             &semiAngle, angle, length);
  frame.CompleteY();
  return read;
}

}  // namespace

KOVStepImpConicalSurface::KOVStepImpConicalSurface(DXSdaiAppInstance* instance) : KOVStepImpSurface(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp ConicalSurface...\n");
}

KOVStepImpConicalSurface::~KOVStepImpConicalSurface() {
  GetStepTrace()->TraPut(8, "Destructor KOVStep Imp ConicalSurface...\n");
}

HRESULT KOVStepImpConicalSurface::GetConeData(double origin[3], double axis[3], double* radius, double* semiAngle,
                                              int* flag, double* startAngle, double* endAngle,
                                              KOVBaseUnknown_var& support) try {
  // The support handle is emptied before anything can fail, so the caller never keeps an old one.
  support = nullptr;
  GetStepTrace()->TraPut(8, "Start ConicalSurface::GetConeData\n");
  *semiAngle = 0.0;
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double r = 0.0, alpha = 0.0;
  if (!ReadCone(*this, frame, r, alpha)) return E_FAIL;
  // The test also catches zero and negative angles, which are replaced in the same way.
  if (alpha < 1e-05) {
    alpha = 1e-05;
    // The static makes this a single lookup for the whole process, done when the first such cone
    // is met. Changing the variable later has no effect.
    static const bool degenerateRule = KOVGetEnv("KOVDXSTEPDegenerateCone") != nullptr;
    const double d = KOVMathPoint(frame.c[0], frame.c[1], frame.c[2]).DistanceTo(KOVMathPoint(0.0, 0.0, 0.0));
    // A cone placed at the origin has no distance to measure the angle with: keep the minimum.
    if (degenerateRule && d > 0.0) alpha = std::atan(r / d);
  }
  // Apart from the support handle and the zeroed semi-angle, outputs are written only from here
  // on, after a successful read. The cone is described as a full turn, from 0 to KOV2PI.
  KOVStepCopy3(frame.c, origin);
  KOVStepCopy3(frame.z, axis);
  *radius = r;
  *semiAngle = alpha;
  *flag = 1;
  *startAngle = 0.0;
  *endAngle = KOV2PI;
  GetStepTrace()->TraPut(8, "End ConicalSurface::GetConeData\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::ConeData, error);
}

HRESULT KOVStepImpConicalSurface::IsAxisDirect(int* direct) {
  // The output gets a value although the call answers E_NOTIMPL, and a null pointer is accepted.
  if (direct) *direct = 1;
  GetStepTrace()->TraPut(8, "KOVStepImpConicalSurface::IsAxisDirect NOT IMPLEMENTED\n");
  return E_NOTIMPL;
}

HRESULT KOVStepImpConicalSurface::GetConeData(double refDirection[3]) try {
  GetStepTrace()->TraPut(8, "Start ConicalSurface::GetConeData\n");
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double r = 0.0, alpha = 0.0;
  if (!ReadCone(*this, frame, r, alpha)) return E_FAIL;
  // This is the direction in which u = 0 lies for GetParamAtPoint.
  KOVStepCopy3(frame.x, refDirection);
  GetStepTrace()->TraPut(8, "End ConicalSurface::GetConeData\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::ConeReference, error);
}

// Normals and tangents are refused without touching the output arrays.
HRESULT KOVStepImpConicalSurface::GetNormal(int, const double*, double*) { return E_FAIL; }
HRESULT KOVStepImpConicalSurface::GetTangents(int, const double*, double*, double*) { return E_FAIL; }

HRESULT KOVStepImpConicalSurface::GetParamAtPoint(int count, const double* uv, double* points) try {
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double r = 0.0, alpha = 0.0;
  if (!ReadCone(*this, frame, r, alpha)) return E_FAIL;
  const double t = std::tan(alpha);
  for (int i = 0; i < count; ++i) {
    // The input holds count pairs (u, v) and the output count triples. u is in radians, and v is a
    // distance along the axis, not along the slant, in the same unit as the converted radius.
    const double u = uv[2 * i], v = uv[2 * i + 1];
    // The radius grows linearly with v: r = 2 and a semi-angle of pi/4 give 5 at v = 3, so u = 0
    // lands on local (5, 0, 3). At v = -2 it reaches 0, the apex, and below that it turns
    // negative, which puts the point on the opposite side of the axis.
    const double rho = r + v * t;
    frame.At(rho * std::cos(u), rho * std::sin(u), v, points + 3 * i);
  }
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::ConeParamAtPoint, error);
}
