// KOVStepImpSurface: relimitation and default answers shared by the surface elements.
#include "KOVStepImpSurface.h"

#include "KOVStepError.h"
#include "KOVTrace.h"

// Stores a parameter range for the analytic surfaces and answers the queries they share. Once
// SetParameterRelimitation has accepted a range, the two getters report it; until then both
// refuse. GetSurfaceType goes through the virtual OwnInterface, so a derived class names its
// interface without overriding the query.
KOVStepImpSurface::KOVStepImpSurface(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp Surface...\n");
}

KOVStepImpSurface::~KOVStepImpSurface() { GetStepTrace()->TraPut(8, "Destructor KOVStep Imp Surface...\n"); }

HRESULT KOVStepImpSurface::GetSurfaceType(KOVIID* id) {
  if (!id) return E_POINTER;
  *id = OwnInterface();
  return S_OK;
}

// Defaults for surfaces that do not evaluate points; the output arrays are left untouched.
HRESULT KOVStepImpSurface::GetNormal(int, const double*, double*) { return E_NOINTERFACE; }
HRESULT KOVStepImpSurface::GetTangents(int, const double*, double*, double*) { return E_NOINTERFACE; }
HRESULT KOVStepImpSurface::GetParamAtPoint(int, const double*, double*) { return E_NOINTERFACE; }

HRESULT KOVStepImpSurface::GetParameterRelimitation(double uvMin[2], double uvMax[2], KOVBaseUnknown_var& support) {
  support = nullptr;
  if (!_relimited) return E_NOINTERFACE;
  // Each corner takes one u and one v: after SetParameterRelimitation(0, 2, 5, 8), uvMin is (0, 5)
  // and uvMax is (2, 8).
  uvMin[0] = _uMin;
  uvMin[1] = _vMin;
  uvMax[0] = _uMax;
  uvMax[1] = _vMax;
  return S_OK;
}

void KOVStepImpSurface::SetParameterRelimitation(double uMin, double uMax, double vMin, double vMax) {
  GetStepTrace()->TraPut(8, "Start KOVStepImpSurface::SetParameterRelimitation\n");
  // The negated tests also reject a NaN bound, which a plain uMin >= uMax would let through; equal
  // bounds are refused as well.
  if (!(uMin < uMax) || !(vMin < vMax)) {
    GetStepTrace()->TraPut(8, "KOVStepImpSurface::SetParameterRelimitation: bad parameter values\n");
    GetStepTrace()->TraPut(8, "<E> Error in KOVStepImpSurface::SetParameterRelimitation\n");
    KOVStepError("bad parameter values").Throw(__FILE__, __LINE__);
  }
  _relimited = 1;
  _uMin = uMin;
  _uMax = uMax;
  _vMin = vMin;
  _vMax = vMax;
}

int KOVStepImpSurface::GetRelimitationValues(double* uMin, double* uMax, double* vMin, double* vMax) const {
  if (!_relimited) return 0;
  *uMin = _uMin;
  *uMax = _uMax;
  *vMin = _vMin;
  *vMax = _vMax;
  return 1;
}
