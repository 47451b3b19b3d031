// KOVStepImpPolyLine: the points of a polyline in model units.
#include "KOVStepImpPolyLine.h"

#include "KOVError.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Hands out a polyline in two steps: the caller asks for the point count, sizes its array, then
// passes the same count back to have the array filled. Both calls read afresh from the instance
// and return E_FAIL when there is none. The coordinates are read with the element's conversion
// factors, while the count needs none.
KOVStepImpPolyLine::KOVStepImpPolyLine(DXSdaiAppInstance* instance) : KOVStepImpCurve(instance) {
  GetStepTrace()->TraPut(8, "Constructor KOVStep Imp PolyLine...\n");
}

KOVStepImpPolyLine::~KOVStepImpPolyLine() { GetStepTrace()->TraPut(8, "Destructor KOVStep Imp PolyLine...\n"); }

HRESULT KOVStepImpPolyLine::GetPolyLineInfo(int* pointCount, short* flag1, short* flag2) {
  GetStepTrace()->TraPut(8, "Start KOVStepImpPolyLine::GetPolyLineInfo\n");
  if (!GetSdaiInstance()) return E_FAIL;
  int n = 0;
  // The count goes into a local first, so a failed read leaves all three outputs as they were.
  if (!KOVStepReadPolyLineInfo(GetSdaiInstance(), &n)) return E_FAIL;
  *pointCount = n;
  *flag1 = 0;
  *flag2 = 0;
  GetStepTrace()->TraPut(8, "End KOVStepImpPolyLine::GetPolyLineInfo\n");
  return S_OK;
}

HRESULT KOVStepImpPolyLine::GetPolyLineData(int pointCount, double* points) {
  GetStepTrace()->TraPut(8, "Start KOVStepImpPolyLine::GetPolyLineData\n");
  try {
    DXSdaiAppInstance* instance = GetSdaiInstance();
    if (!instance || !points) return E_FAIL;
    // The caller sized its array from the info; a different count would read or write past it.
    int n = 0;
    // With 5 points in the file, a pointCount of 4 or 6 is refused before any coordinate is
    // written.
    if (!KOVStepReadPolyLineInfo(instance, &n) || n != pointCount) return E_FAIL;
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    GetStepTrace()->TraPut(2, "KOVStepImpPolyLine GetConversionFactors(%f, %f)\n", angle, length);
    if (!KOVStepReadPolyLine(instance, n, points, angle, length)) return E_FAIL;
  } catch (const KOVError& error) {
    // A KOVError raised while reading becomes an HRESULT here; exceptions of other types pass
    // through to the caller.
    return KOVStepCaught(KOVStepGetter::PolyLineData, error);
  }
  GetStepTrace()->TraPut(8, "End KOVStepImpPolyLine::GetPolyLineData\n");
  return S_OK;
}
