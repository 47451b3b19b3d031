// KOVStepImpEdgeLoop: the edge uses of a loop, in the direction of its face bound; poly-loop synthesis.
#include "KOVStepImpEdgeLoop.h"

#include <vector>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVError.h"
#include "KOVStepImpGuard.h"
#include "KOVStepImpOrientedEdge.h"
#include "KOVStepMapping.h"
#include "KOVStepReadTopology.h"
#include "KOVTrace.h"

// Turns a loop into a list of edge uses. The type name decides at construction between an edge
// loop, whose members are built through the mapping, and a poly loop, whose polygon points are
// joined in pairs. The finished list is kept in _edgeUses, so for an edge loop SetDirection must
// come before EnumEdgeUses; a later change does not reach the list.
KOVStepImpEdgeLoop::KOVStepImpEdgeLoop(DXSdaiAppInstance* instance)
    : KOVStepImpElement(instance), _polyLoop(instance && instance->GetTypeName() == "POLY_LOOP" ? 1 : 0) {}

HRESULT KOVStepImpEdgeLoop::IsOuter(short* outer) {
  if (outer) *outer = static_cast<short>(_outer);
  return S_OK;
}

KOVListValKOVIExchangeEdgeUse_var* KOVStepImpEdgeLoop::EnumEdgeUses() {
  if (_polyLoop) return PolyLoopEdgeUses();
  if (_edgeUses) return _edgeUses.get();
  _edgeUses = std::make_unique<KOVListValKOVIExchangeEdgeUse_var>();
  try {
    DXSdaiAppInstance* instance = GetSdaiInstance();
    int n = 0;
    if (!KOVStepReadEdgeListInfo(instance, &n) || n < 1) return nullptr;
    std::vector<DXSdaiAppInstance*> members(static_cast<size_t>(n), nullptr);
    KOVStepReadEdgeList(instance, members.data());
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    _edgeUses->Reserve(n);
    for (int k = 0; k < n; ++k) {
      // For n = 3 and a reversed loop, k = 0, 1, 2 takes members 2, 1, 0.
      DXSdaiAppInstance* member = members[static_cast<size_t>(_direction == -1 ? n - 1 - k : k)];
      KOVBaseUnknown_var element = InternalMapping()->Construct(member, angle, length);
      // Only edge uses belong in the list: a member of another kind is left out.
      auto* use = element ? dynamic_cast<KOVStepImpOrientedEdge*>(element->GetImpl()) : nullptr;
      if (!use) continue;
      // Reversing the order alone would break the chain. A-B, B-C, C-A read backwards joins up
      // only when each use is flipped too: A-C, C-B, B-A.
      if (_direction == -1) use->FlipOrientation();
      _edgeUses->Append(KOVIExchangeEdgeUse_var(use));
    }
    return _edgeUses.get();
  } catch (const KOVError& error) {
    KOVStepCaught(KOVStepGetter::EdgeLoopEdgeUses, error);
    return {};
  }
}

KOVListValKOVIExchangeEdgeUse_var* KOVStepImpEdgeLoop::PolyLoopEdgeUses() {
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  if (_edgeUses) return _edgeUses.get();
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return nullptr;
  DXSdaiAggrInstance* polygon = instance->GetAttribute("POLYGON").GetAggregate();
  if (!polygon) return nullptr;
  _edgeUses = std::make_unique<KOVListValKOVIExchangeEdgeUse_var>();
  const int n = polygon->GetMemberCount();
  _edgeUses->Reserve(n);
  for (int k = 1; k <= n; ++k) {
    auto* use = new KOVStepImpOrientedEdge();
    KOVIExchangeEdgeUse_var handle;
    handle.Attach(static_cast<KOVIExchangeEdgeUse*>(use));
    use->SetConversionFactors(angle, length);
    // Aggregate members count from 1, and the last point is joined back to the first to close the
    // loop: four points give 1-2, 2-3, 3-4 and 4-1.
    use->SetPolyLoopEdge(polygon->GetInstanceMember(k), polygon->GetInstanceMember(k == n ? 1 : k + 1));
    _edgeUses->Append(handle);
  }
  return _edgeUses.get();
}
