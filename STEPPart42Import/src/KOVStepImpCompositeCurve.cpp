// KOVStepImpCompositeCurve: the segments of a composite curve and the wire validation properties of the file.
#include "KOVStepImpCompositeCurve.h"

#include <vector>

#include "KOVError.h"
#include "KOVStepImpCurveStyle.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImpGuard.h"
#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"
#include "KOVTrace.h"

// Turns a composite curve into a list of segment elements, and answers line style and wire
// properties for the curve as a whole. GetListOfSegments reads the segment count, then the
// instances, and has the mapping build one element for each with this curve as parent. Both
// property getters go through ReadWire, which presets marker values that they test to tell a
// recorded value from an absent one.
KOVStepImpCompositeCurve::KOVStepImpCompositeCurve(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}

HRESULT KOVStepImpCompositeCurve::GetElemTypeValue(int& type) {
  // The style lookup returns type and width together, so this local only receives the unwanted
  // half.
  double width = 0.13;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}

HRESULT KOVStepImpCompositeCurve::GetElemWidthValue(double& width) {
  int type = 1;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}

HRESULT KOVStepImpCompositeCurve::InitCompositeCurve() { return S_OK; }

HRESULT KOVStepImpCompositeCurve::GetListOfSegments(KOVListValKOVIExchangeCompositeCurveSegment_var*& list) {
  try {
    GetStepTrace()->TraPut(8, "Start KOVStepImpCompositeCurve::GetListOfSegments\n");
    DXSdaiAppInstance* instance = GetSdaiInstance();
    int count = 0, selfIntersect = 0;
    // An unreadable count leaves the list as it is: the array is sized by the file's SEGMENTS alone.
    if (instance && KOVStepReadCompositeCurveInfo(instance, &count, &selfIntersect)) {
      double angle = 1.0, length = 1.0;
      GetConversionFactors(&angle, &length);
      // The reader fills this array by index, so it must have its full size beforehand.
      std::vector<DXSdaiAppInstance*> segments(static_cast<size_t>(count), nullptr);
      if (KOVStepReadCompositeCurve(instance, count, segments.data())) {
        for (DXSdaiAppInstance* segment : segments) {
          KOVIExchangeCompositeCurveSegment_var handle = InternalMapping()->Construct(segment, angle, length, this);
          // A list is allocated only if the caller passes null, so the pointer must be null or
          // valid on entry. Nothing here keeps or deletes it. An existing list is extended: asking
          // twice with the same list for 3 segments leaves 6 entries.
          if (!list) list = new KOVListValKOVIExchangeCompositeCurveSegment_var();
          list->Append(handle);
        }
      }
    }
    GetStepTrace()->TraPut(8, "End KOVStepImpCompositeCurve::GetListOfSegments\n");
  } catch (const KOVError& error) {
    // Entries appended before the error stay in the list.
    return KOVStepCaught(KOVStepGetter::CompositeCurveSegments, error);
  }
  // The size is that of the whole list, so entries the caller brought along count as well.
  return list && list->Size() > 0 ? S_OK : S_FALSE;
}

void KOVStepImpCompositeCurve::ReadWire(double centroid[3], double& length) {
  int id = 0;
  GetId(id);
  // These presets mean "not recorded" and must match the tests in the GetVPFromNode overloads.
  centroid[0] = centroid[1] = centroid[2] = -9999.0;
  length = -1.0;
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  if (managers && managers->StepImpGVP()) managers->StepImpGVP()->GetGVPWire(id, centroid, length);
}

HRESULT KOVStepImpCompositeCurve::GetVPFromNode(void*, NameProperty property, double& x, double& y, double& z) {
  double centroid[3], length = -1.0;
  ReadWire(centroid, length);
  if (property != SolidCentroid) return E_FAIL;
  // One coordinate still at the marker rejects the whole point, and x, y and z stay untouched. The
  // exact comparison works because the marker is assigned, not computed.
  for (double c : centroid)
    if (c == -9999.0) return E_FAIL;
  x = centroid[0];
  y = centroid[1];
  z = centroid[2];
  return S_OK;
}

HRESULT KOVStepImpCompositeCurve::GetVPFromNode(void*, NameProperty property, double& value) {
  double centroid[3], length = -1.0;
  ReadWire(centroid, length);
  if (property != WireLength) return E_FAIL;
  // Unlike the centroid, the value is written even on failure, so the caller then sees the
  // negative length.
  value = length;
  return length >= 0.0 ? S_OK : E_FAIL;
}

HRESULT KOVStepImpCompositeCurve::GetVPFromNode(void*, NameProperty, int&) { return E_NOINTERFACE; }
