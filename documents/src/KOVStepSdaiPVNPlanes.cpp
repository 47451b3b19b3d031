// KOVStepSdaiPVN: the annotation plane of a PMI, the placement of its positioned set, and a plane through its points.
#include <algorithm>

#include "DXSdaiAppInstance.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepSdaiPmiModel.h"

// Finds where an annotation lies: the plane the model links to it, the placement of its positioned
// set, or a plane computed from its polyline points. The two lookups need Model and return null
// when nothing is found, whereas ComputeAnnotationPlane works from the record alone and reports
// through its HRESULT.
DXSdaiAppInstance* KOVStepSdaiPVN::GetAnnotationPlane(DXSdaiAppInstance* instance) {
  if (!Model || !instance) return nullptr;
  return Shared().AnnotationPlaneOf(instance);
}

DXSdaiAppInstance* KOVStepSdaiPVN::GetAxis2Plament3DRepositionItemOfAO(DXSdaiAppInstance* instance) {
  if (!Model || !instance) return nullptr;
  if (instance->IsKindOf("DRAUGHTING_CALLOUT")) {
    // The first content whose item has a location decides; later contents are not looked at.
    for (DXSdaiAppInstance* content : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(instance, "CONTENTS"))) {
      DXSdaiAppInstance* item = content ? KOVSdaiRead::Instance(content, "ITEM") : nullptr;
      if (DXSdaiAppInstance* location = item ? KOVSdaiRead::Instance(item, "LOCATION") : nullptr) return location;
    }
    return nullptr;
  }
  DXSdaiAppInstance* item = KOVSdaiRead::Instance(instance, "ITEM");
  return item ? KOVSdaiRead::Instance(item, "LOCATION") : nullptr;
}

HRESULT KOVStepSdaiPVN::ComputeAnnotationPlane(const KOVStpPVN& record, KOVMathPlane& plane) {
  if (record.PolylinePoints.empty() || record.PolylinePointCounts.empty()) return E_FAIL;
  size_t n = 0;
  for (int count : record.PolylinePointCounts) n += static_cast<size_t>(count > 0 ? count : 0);
  // Coordinates come in threes, so the declared counts are capped by the points really stored:
  // counts adding up to 5 with 12 doubles give n = 4.
  n = std::min(n, record.PolylinePoints.size() / 3);
  if (n < 3) return E_FAIL;
  auto point = [&](size_t i) {
    const double* p = &record.PolylinePoints[i * 3];
    return KOVMathPoint(p[0], p[1], p[2]);
  };
  HRESULT answer = E_FAIL;
  // Points 0 and 1 stay fixed while the third moves on until Set accepts the triple: (0,1,2), then
  // (0,1,3).
  for (size_t i = 2; i < n; ++i) {
    answer = plane.Set(point(0), point(1), point(i));
    if (SUCCEEDED(answer)) return answer;
  }
  return answer;
}
