// KOVStepImpSurfaceOfRevolution: axis, angular range and profile curve of a surface of revolution.
#include "KOVStepImpSurfaceOfRevolution.h"

#include "KOVMathConstants.h"
#include "KOVStepImpCurve.h"
#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Reads a surface of revolution and presents it as axis, location, angular range and profile
// curve. The swept curve's instance is turned into a curve element by the mapping, and a
// relimitation held by the surface base is then split: u narrows the angles and v is passed on to
// the profile.
KOVStepImpSurfaceOfRevolution::KOVStepImpSurfaceOfRevolution(DXSdaiAppInstance* instance)
    : KOVStepImpSurface(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp Surface Of Revolution...\n");
}

KOVStepImpSurfaceOfRevolution::~KOVStepImpSurfaceOfRevolution() {
  GetStepTrace()->TraPut(8, "Destructor KOVStep Imp Surface Of Revolution...\n");
}

HRESULT KOVStepImpSurfaceOfRevolution::GetSurfaceOfRevolutionData(double axis[3], double location[3],
                                                                  double* startAngle, double* endAngle,
                                                                  KOVIExchangeCurve_var& generatrix) {
  GetStepTrace()->TraPut(8, "Start KOVStepImpSurfaceOfRevolution::GetSurfaceOfRevolutionData\n");
  // S_FALSE is also the answer for an element without an instance, whose outputs are not written.
  HRESULT result = S_FALSE;
  if (DXSdaiAppInstance* instance = GetSdaiInstance()) {
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    DXSdaiAppInstance* sweptCurve = nullptr;
    double origin[3] = {0.0, 0.0, 0.0}, direction[3] = {0.0, 0.0, 1.0};
    // Read into locals, so a failure leaves the caller's axis and location unchanged.
    if (!KOVStepReadSurfaceOfRevolution(instance, &sweptCurve, origin, direction, angle, length)) return E_FAIL;
    for (int k = 0; k < 3; ++k) {
      axis[k] = direction[k];
      location[k] = origin[k];
    }
    *startAngle = 0.0;
    *endAngle = KOV2PI;
    // The profile has to exist before the relimitation below, which is set on the curve element
    // itself.
    generatrix = InternalMapping()->Construct(sweptCurve, angle, length, this);
    double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;
    // With u from 0 to 1.5 and v from 2 to 5, the angles become 0 and 1.5 and the profile is cut
    // to 2..5. Without a relimitation the full turn stands.
    if (GetRelimitationValues(&uMin, &uMax, &vMin, &vMax)) {
      *startAngle = uMin;
      *endAngle = uMax;
      // Only a curve element can be relimited; a profile of another class is handed over whole.
      if (generatrix)
        if (auto* curve = dynamic_cast<KOVStepImpCurve*>(generatrix->GetImpl()))
          curve->SetParameterRelimitation(vMin, vMax, 1);
    }
    result = generatrix ? S_OK : S_FALSE;
  }
  GetStepTrace()->TraPut(8, "End KOVStepImpSurfaceOfRevolution::GetSurfaceOfRevolutionData\n");
  return result;
}

// Zeroes the output before refusing, so the caller is not left with uninitialised values.
HRESULT KOVStepImpSurfaceOfRevolution::GetSurfaceOfRevolutionInfo(double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  return E_NOTIMPL;
}

HRESULT KOVStepImpSurfaceOfRevolution::GetActiveGeneratrixTrim(KOVBaseUnknown_var& trim) {
  trim = nullptr;
  return E_NOTIMPL;
}
