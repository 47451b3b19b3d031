// KOVStepImpPlane: origin, normal and tangents of a plane in model units.
#include "KOVStepImpPlane.h"

#include "KOVStepImpCurveStyle.h"
#include "KOVStepImpFrame.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

namespace {

// Reads the plane's frame for both the data getter and the tangents getter, so origin, normal and
// tangents come from the same placement and factors. The frame is local to each call and nothing
// is cached, so every call reads the instance again. Callers check for a null instance beforehand
// and use the frame only when the answer is non-zero.
int ReadPlane(KOVStepImpElement& element, KOVStepImpFrame& frame) {
  double angle = 1.0, length = 1.0;
  element.GetConversionFactors(&angle, &length);
  GetStepTrace()->TraPut(2, "KOVStepImpPlane GetConversionFactors(%f, %f)\n", angle, length);
  const int read = KOVStepReadPlane(element.GetSdaiInstance(), frame.c, frame.z, frame.x, angle, length);
  // The reader gives the centre, Z and X; Y is completed here for GetTangents.
  frame.CompleteY();
  return read;
}

}  // namespace

KOVStepImpPlane::KOVStepImpPlane(DXSdaiAppInstance* instance) : KOVStepImpSurface(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp Plane...\n");
}

KOVStepImpPlane::~KOVStepImpPlane() { GetStepTrace()->TraPut(8, "Destructor KOVStep Imp Plane...\n"); }

HRESULT KOVStepImpPlane::GetPlaneData(double origin[3], double normal[3], KOVBaseUnknown_var& support) try {
  support = nullptr;
  GetStepTrace()->TraPut(8, "Start KOVStepImpPlane::GetPlaneData\n");
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  if (!ReadPlane(*this, frame)) return E_FAIL;
  KOVStepCopy3(frame.c, origin);
  KOVStepCopy3(frame.z, normal);
  GetStepTrace()->TraPut(8, "End KOVStepImpPlane::GetPlaneData\n");
  return S_OK;
} catch (const KOVError& error) {
  // The PlaneData row passes errors on, so a KOVError leaves this getter as an exception, while a
  // plain read failure is answered as E_FAIL.
  return KOVStepCaught(KOVStepGetter::PlaneData, error);
}

HRESULT KOVStepImpPlane::GetNormal(int, const double*, double*) { return E_FAIL; }
HRESULT KOVStepImpPlane::GetParamAtPoint(int, const double*, double*) { return E_FAIL; }

HRESULT KOVStepImpPlane::GetTangents(int count, const double*, double* du, double* dv) {
  if (!GetSdaiInstance()) return E_FAIL;
  KOVStepImpFrame frame;
  if (!ReadPlane(*this, frame)) return E_FAIL;
  // A plane's tangents do not vary, so the uv pairs are ignored and one read serves them all. Each
  // buffer needs 3 * count doubles: pair 1 fills places 3 to 5. A count of 0 writes nothing.
  for (int i = 0; i < count; ++i) {
    KOVStepCopy3(frame.x, du + 3 * i);
    KOVStepCopy3(frame.y, dv + 3 * i);
  }
  return S_OK;
}

HRESULT KOVStepImpPlane::GetElemTypeValue(int& type) {
  // The style lookup takes type and width together, so this local receives the half that is not
  // answered; GetElemWidthValue does the reverse.
  double width = 0.13;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}

HRESULT KOVStepImpPlane::GetElemWidthValue(double& width) {
  int type = 1;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}
