// KOVStepImpToroidalSurface: placement, radii and normals of a torus, and the side kept of a degenerate one.
#include "KOVStepImpToroidalSurface.h"

#include <cmath>

#include "DXSdaiAppInstance.h"
#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

namespace {

// Reads a torus anew for each query through one helper and serves its placement, radii and unit
// normals from a local frame. Whether the torus is degenerate, and which side of it is kept, is
// read once in the constructor and answered by IsSelectOuter without touching the instance again.
// The two reading queries write to the caller only after a successful read and turn a KOVError
// into an HRESULT.
int ReadTorus(KOVStepImpElement& element, KOVStepImpFrame& frame, double& major, double& minor, bool trace) {
  double angle = 1.0, length = 1.0;
  element.GetConversionFactors(&angle, &length);
  if (trace) GetStepTrace()->TraPut(3, "KOVStepImpToroidalSurface GetConversionFactors(%f, %f)\n", angle, length);
  const int read =
      KOVStepReadToroidalSurface(element.GetSdaiInstance(), frame.c, frame.z, frame.x, &major, &minor, angle, length);
  // The read is given only the centre, Z and X to fill, while GetNormal also needs Y. It runs even
  // after a failed read, so callers must test the result before using the frame.
  frame.CompleteY();
  return read;
}

}  // namespace

KOVStepImpToroidalSurface::KOVStepImpToroidalSurface(DXSdaiAppInstance* instance) : KOVStepImpSurface(instance) {
  if (instance && instance->IsKindOf("DEGENERATE_TOROIDAL_SURFACE")) {
    _degenerate = 1;
    DXSdaiBoolean outer = DXSdaiFALSE;
    // A SELECT_OUTER that cannot be read counts as 0, the same as false; an ordinary torus keeps
    // the initial -1.
    _selectOuter = instance->GetAttribute("SELECT_OUTER").GetBoolean(outer) && outer == DXSdaiTRUE ? 1 : 0;
  }
}

HRESULT KOVStepImpToroidalSurface::GetTorusData(double centre[3], double axis[3], double* majorRadius,
                                                double* minorRadius, KOVBaseUnknown_var& support) try {
  // Cleared before any check, so it is null on each way out.
  support = nullptr;
  GetStepTrace()->TraPut(6, "Start KOVStepImpToroidalSurface::GetTorusData\n");
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double major = 0.0, minor = 0.0;
  if (!ReadTorus(*this, frame, major, minor, true)) return E_FAIL;
  GetStepTrace()->TraPut(6, "CenterPoint = (%f, %f, %f)", frame.c[0], frame.c[1], frame.c[2]);
  GetStepTrace()->TraPut(6, ",  Axis = (%f, %f, %f)", frame.z[0], frame.z[1], frame.z[2]);
  GetStepTrace()->TraPut(6, ",  RefDirection = (%f, %f, %f)\n", frame.x[0], frame.x[1], frame.x[2]);
  KOVStepCopy3(frame.c, centre);
  KOVStepCopy3(frame.z, axis);
  *majorRadius = major;
  *minorRadius = minor;
  GetStepTrace()->TraPut(6, "End KOVStepImpToroidalSurface::GetTorusData\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::TorusData, error);
}

HRESULT KOVStepImpToroidalSurface::IsAxisDirect(int* direct) {
  if (direct) *direct = 1;
  GetStepTrace()->TraPut(6, "<E> KOVStepImpToroidalSurface::IsAxisDirect NOT IMPLEMENTED\n");
  return E_NOTIMPL;
}

HRESULT KOVStepImpToroidalSurface::IsSelectOuter() {
  // Three answers: E_FAIL for an ordinary torus, S_OK when the outer side is kept, S_FALSE when it
  // is not. S_FALSE passes SUCCEEDED, so compare with S_OK.
  if (!_degenerate) return E_FAIL;
  return _selectOuter == 1 ? S_OK : S_FALSE;
}

HRESULT KOVStepImpToroidalSurface::GetNormal(int count, const double* uv, double* normals) try {
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  double major = 0.0, minor = 0.0;
  // The radii come with the read but play no part below: the direction of a torus normal depends
  // only on u, v and the frame.
  if (!ReadTorus(*this, frame, major, minor, false)) return E_FAIL;
  for (int i = 0; i < count; ++i) {
    // Parameters are packed as u, v pairs and normals as x, y, z triples: pair 2 sits at uv[4] and
    // uv[5], its normal at normals[6] to normals[8]. A count of 0 writes nothing and succeeds.
    const double u = uv[2 * i], v = uv[2 * i + 1];
    double n[3];
    // At u = 0, v = 0 this gives X, and at v = pi/2 it gives Z, whatever u is.
    for (int k = 0; k < 3; ++k)
      n[k] = std::cos(v) * (std::cos(u) * frame.x[k] + std::sin(u) * frame.y[k]) + std::sin(v) * frame.z[k];
    const double norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Dividing by the length corrects a frame whose axes are not exactly unit or perpendicular; a
    // zero length yields a zero vector instead of a division by zero.
    for (int k = 0; k < 3; ++k) normals[3 * i + k] = norm > 0.0 ? n[k] / norm : 0.0;
  }
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::TorusNormal, error);
}

// Not offered for a torus: E_FAIL replaces the base's E_NOINTERFACE, and no output is written.
HRESULT KOVStepImpToroidalSurface::GetTangents(int, const double*, double*, double*) { return E_FAIL; }
HRESULT KOVStepImpToroidalSurface::GetParamAtPoint(int, const double*, double*) { return E_FAIL; }
