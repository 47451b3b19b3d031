// KOVStepImpSphericalSurface: centre, radius, axis and reference direction of a sphere in model units.
#include "KOVStepImpSphericalSurface.h"

#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

namespace {

// Reads the sphere anew for each query through one helper, which fetches the conversion factors
// and fills a local frame and radius. GetSphereData hands out centre, axis and radius, and
// GetSphereInfo the reference direction of the same frame. Both copy to the caller only after the
// read has succeeded, and both turn a KOVError into an HRESULT.
int ReadSphere(KOVStepImpElement& element, KOVStepImpFrame& frame, double& radius, bool trace) {
  double angle = 1.0, length = 1.0;
  element.GetConversionFactors(&angle, &length);
  if (trace) GetStepTrace()->TraPut(2, "KOVStepImpSphericalSurface GetConversionFactors(%f, %f)\n", angle, length);
  return KOVStepReadSphericalSurface(element.GetSdaiInstance(), frame.c, frame.z, frame.x, &radius, angle, length);
}

}  // namespace

KOVStepImpSphericalSurface::KOVStepImpSphericalSurface(DXSdaiAppInstance* instance) : KOVStepImpSurface(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp SphericalSurface...\n");
}

KOVStepImpSphericalSurface::~KOVStepImpSphericalSurface() {
  GetStepTrace()->TraPut(8, "Destructor KOVStep Imp SphericalSurface...\n");
}

// The function try block covers the whole body, so the handler also catches what the conversion
// factors or the read throw.
HRESULT KOVStepImpSphericalSurface::GetSphereData(double centre[3], double* radius, double axis[3],
                                                  KOVBaseUnknown_var& support) try {
  // Emptied before the first check, so the caller finds it null on failure as well as on success.
  support = nullptr;
  GetStepTrace()->TraPut(8, "Start KOVStepImpSpherical::GetSphereData\n");
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double r = 0.0;
  if (!ReadSphere(*this, frame, r, true)) return E_FAIL;
  KOVStepCopy3(frame.c, centre);
  KOVStepCopy3(frame.z, axis);
  *radius = r;
  GetStepTrace()->TraPut(8, "End KOVStepImpSpherical::GetSphereData\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::SphereData, error);
}

// Shares the read with GetSphereData but leaves the factors out of the trace; centre, axis and
// radius are read and dropped.
HRESULT KOVStepImpSphericalSurface::GetSphereInfo(double refDirection[3]) try {
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double r = 0.0;
  if (!ReadSphere(*this, frame, r, false)) return E_FAIL;
  KOVStepCopy3(frame.x, refDirection);
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::SphereInfo, error);
}

// These three answer E_FAIL where the surface base would answer E_NOINTERFACE, and leave the
// output arrays untouched.
HRESULT KOVStepImpSphericalSurface::GetNormal(int, const double*, double*) { return E_FAIL; }
HRESULT KOVStepImpSphericalSurface::GetTangents(int, const double*, double*, double*) { return E_FAIL; }
HRESULT KOVStepImpSphericalSurface::GetParamAtPoint(int, const double*, double*) { return E_FAIL; }
