// KOVStepImpPoint: coordinates of a point element, its marker type, and its share of the validation box.
#include "KOVStepImpPoint.h"

#include "KOVDXGvp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Answers a point's converted coordinates and its marker type. Reading the coordinates has a side
// effect: unless MustComputeVPOnThisGeometry clears the flag, the point is also added to the last
// geometric properties, so each successful GetPointData call contributes again. The marker type
// comes from the current file managers, not from the instance.
KOVStepImpPoint::KOVStepImpPoint(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}
KOVStepImpPoint::KOVStepImpPoint() = default;

HRESULT KOVStepImpPoint::GetPointData(double point[3]) try {
  GetStepTrace()->TraPut(7, "Start KOVStepImpPoint::GetPointData\n");
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return E_FAIL;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  GetStepTrace()->TraPut(7, "KOVStepImpPoint: GetConversionFactors(%f, %f)\n", angle, length);
  double read[3] = {0.0, 0.0, 0.0};
  if (!KOVStepReadCartesianPoint(instance, read, angle, length)) return E_FAIL;
  for (int k = 0; k < 3; ++k) point[k] = read[k];
  unsigned char counts = 1;
  MustComputeVPOnThisGeometry(counts);
  if (counts) {
    // The box is a minimum corner followed by a maximum corner, equal for a point: (1,2,3) gives
    // {1,2,3,1,2,3}.
    const double box[6] = {point[0], point[1], point[2], point[0], point[1], point[2]};
    KOVDXGvp::ComposeLastGeometricProperties(box);
  }
  GetStepTrace()->TraPut(7, "End KOVStepImpPoint::GetPointData\n");
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::PointData, error);
}

HRESULT KOVStepImpPoint::GetElemTypeValue(int& type) {
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  if (!managers || !managers->StepColourImported() || !managers->StepColourImported()->StepAttrPointStyle()) return S_FALSE;
  const int t = managers->StepColourImported()->StepAttrPointStyle()->GetPointTypeImp(GetColourLookup());
  // For -1 and 1 the caller's type is left untouched. S_FALSE is a success code, so callers must
  // compare with S_OK to know whether type was set.
  if (t == -1 || t == 1) return S_FALSE;
  type = t;
  return S_OK;
}
