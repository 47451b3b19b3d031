// KOVStepImpCompositeCurveSegment: parent curve, transition and sense of a composite curve's segment.
#include "KOVStepImpCompositeCurveSegment.h"

#include <cctype>
#include <string>

#include "DXSdaiAppInstance.h"
#include "KOVDXSdaiHelper.h"
#include "KOVStepImpCurve.h"
#include "KOVStepImpCurveStyle.h"
#include "KOVStepMapping.h"

namespace {

// Surface curves nest their 3D curve; a file whose nesting loops back gives up after this many levels.
constexpr int kMaxSurfaceCurveDepth = 64;

// 1 for .T., 0 for .F., -1 for anything else.
int BooleanOf(DXSdaiAppInstance* instance, const char* name) {
  DXSdaiBoolean b = DXSdaiFALSE;
  if (!instance->GetAttribute(name).GetBoolean(b)) return -1;
  return b == DXSdaiTRUE ? 1 : 0;
}

}  // namespace

KOVStepImpCompositeCurveSegment::KOVStepImpCompositeCurveSegment(DXSdaiAppInstance* instance)
    : KOVStepImpElement(instance) {}

HRESULT KOVStepImpCompositeCurveSegment::GetElemTypeValue(int& type) {
  double width = 0.13;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}

HRESULT KOVStepImpCompositeCurveSegment::GetElemWidthValue(double& width) {
  int type = 1;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}

HRESULT KOVStepImpCompositeCurveSegment::GetParentCurve(KOVIExchangeCurve_var& curve) {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return S_FALSE;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  DXSdaiAppInstance* parent = KOVDXSdaiHelper::Instance::GetInstance(instance, "PARENT_CURVE");
  if (!parent) return S_FALSE;
  // The id is taken before descending, so that the element answers the id of the curve the segment
  // refers to. If PARENT_CURVE is surface curve #20 with CURVE_3D #21, the element is built from
  // #21 but answers 20.
  const int parentId = static_cast<int>(parent->GetId());
  for (int depth = 0; parent->IsKindOf("SURFACE_CURVE"); ++depth) {
    // Sixty-four nested surface curves are still resolved, and a 65th gives up. The early returns
    // leave the caller's handle as it was.
    if (depth == kMaxSurfaceCurveDepth) return S_FALSE;
    parent = KOVDXSdaiHelper::Instance::GetInstance(parent, "CURVE_3D");
    if (!parent) return S_FALSE;
  }
  KOVIExchangeCurve_var built = InternalMapping()->Construct(parent, angle, length, this);
  // Only elements derived from KOVStepImpCurve can take an id override; another kind of element
  // keeps its own id.
  if (built)
    if (auto* impl = dynamic_cast<KOVStepImpCurve*>(built->GetImpl())) impl->SetId(&parentId);
  // A failed construction also reaches this point, so the caller's handle is then emptied and the
  // answer is S_FALSE.
  curve = built;
  return curve ? S_OK : S_FALSE;
}

HRESULT KOVStepImpCompositeCurveSegment::GetTransition(int* continuous) {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return S_FALSE;
  std::string item;
  instance->GetAttribute("TRANSITION").GetEnum(item);
  // Upper-casing makes the comparison below ignore case. The cast to unsigned char is needed
  // because toupper is undefined for negative char values. Items other than DISCONTINUOUS count as
  // continuous.
  for (char& c : item) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  *continuous = item == "DISCONTINUOUS" ? 0 : 1;
  return S_OK;
}

HRESULT KOVStepImpCompositeCurveSegment::GetSense(int* sense) {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return S_FALSE;
  // An unreadable SAME_SENSE counts as reversed, since only an explicit true gives 1.
  int s = BooleanOf(instance, "SAME_SENSE") == 1 ? 1 : -1;
  DXSdaiAppInstance* parent = KOVDXSdaiHelper::Instance::GetInstance(instance, "PARENT_CURVE");
  // A trimmed parent may itself run against its basis curve, and two reversals cancel out:
  // SAME_SENSE false with SENSE_AGREEMENT false gives 1, while true with false gives -1. An
  // unreadable SENSE_AGREEMENT changes nothing. The parent is tested as the file refers to it,
  // without descending into a surface curve.
  if (parent && parent->IsKindOf("TRIMMED_CURVE") && BooleanOf(parent, "SENSE_AGREEMENT") == 0) s = -s;
  *sense = s;
  return S_OK;
}

KOVIExchangeCurve_var KOVStepImpCompositeCurveSegment::GetCurve() {
  KOVIExchangeCurve_var curve;
  // The status is dropped because the handle carries it: it stays empty when no curve could be
  // built.
  GetParentCurve(curve);
  return curve;
}

// The segment offers no vertices, so callers must expect empty handles and take the geometry from
// GetCurve and IsReversed.
KOVIExchangeVertex_var KOVStepImpCompositeCurveSegment::GetStartVertex() { return {}; }
KOVIExchangeVertex_var KOVStepImpCompositeCurveSegment::GetEndVertex() { return {}; }
HRESULT KOVStepImpCompositeCurveSegment::GetEdgeTolerance(double*) { return E_FAIL; }

int KOVStepImpCompositeCurveSegment::IsReversed() {
  int sense = 1;
  // Without an instance GetSense does not answer S_OK, and the edge then counts as not reversed.
  return GetSense(&sense) == S_OK && sense == -1 ? 1 : 0;
}

int KOVStepImpCompositeCurveSegment::GetEdgeFlags(int*) { return E_FAIL; }
