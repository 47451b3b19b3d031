// KOVStepImpOrientedEdge: the edge an edge use runs on and whether it runs against it; poly-loop edge sharing.
#include "KOVStepImpOrientedEdge.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "DXSdaiAppInstance.h"
#include "KOVStepImpEdgeCurve.h"
#include "KOVStepMapping.h"
#include "KOVStepReadTopology.h"

namespace {

// The poly-loop edges made since the last clearing, and the edge of each pair of point ids (smaller id first)
// by its 1-based position in that list, until the pair's second use.
std::vector<KOVIExchangeEdge_var>& _PolyLoopEdges() {
  static std::vector<KOVIExchangeEdge_var> edges;
  return edges;
}
std::unordered_map<std::uint64_t, int>& _PolyLoopEdgeTable() {
  static std::unordered_map<std::uint64_t, int> table;
  return table;
}

}  // namespace

KOVStepImpOrientedEdge::KOVStepImpOrientedEdge(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}
KOVStepImpOrientedEdge::KOVStepImpOrientedEdge() = default;

void KOVStepImpOrientedEdge::ComputeEdge() {
  // Once only: a use whose edge cannot be built must not take its reversal twice.
  if (_computed) return;
  _computed = true;
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return;
  DXSdaiAppInstance* edge = nullptr;
  int orientation = 1;
  if (!KOVStepReadOrientedEdge(instance, &edge, &orientation)) return;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  _edge = InternalMapping()->Construct(edge, angle, length);
  if (orientation == -1) _reversed = 1;
}

KOVIExchangeEdge_var KOVStepImpOrientedEdge::GetEdge() {
  if (!_edge) ComputeEdge();
  return _edge;
}

int KOVStepImpOrientedEdge::GetOrientation() {
  if (!_edge) ComputeEdge();
  return _reversed;
}

void KOVStepImpOrientedEdge::FlipOrientation() {
  if (!_edge) ComputeEdge();
  _reversed = 1 - _reversed;
}

KOVIExchangePCurve_var KOVStepImpOrientedEdge::GetPCurve() { return nullptr; }
HRESULT KOVStepImpOrientedEdge::GetPCurveSurface(KOVBaseUnknown_var& support) {
  support = nullptr;
  return E_NOINTERFACE;
}
HRESULT KOVStepImpOrientedEdge::GetEdgeUseTolerance(double*) { return E_NOINTERFACE; }

void KOVStepImpOrientedEdge::SetPolyLoopEdge(DXSdaiAppInstance* a, DXSdaiAppInstance* b) {
  if (!a || !b) return;
  _computed = true;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  const std::uint64_t ia = a->GetId(), ib = b->GetId();
  const std::uint64_t key = (std::min(ia, ib) << 32) | (std::max(ia, ib) & 0xffffffffu);
  auto& table = _PolyLoopEdgeTable();
  auto& edges = _PolyLoopEdges();
  auto found = table.find(key);
  if (found != table.end()) {
    const int position = found->second;
    table.erase(found);
    _reversed = 1;
    _edge = edges[static_cast<size_t>(position - 1)];
    return;
  }
  auto* edge = new KOVStepImpEdgeCurve();
  _edge.Attach(static_cast<KOVIExchangeEdge*>(edge));
  edge->SetConversionFactors(angle, length);
  edge->SetPolyLoopPoints(a, b);
  edges.push_back(_edge);
  table[key] = static_cast<int>(edges.size());
}

void KOVStepImpOrientedEdge::ClearPolyLoopEdges() {
  _PolyLoopEdges().clear();
  _PolyLoopEdgeTable().clear();
}

int KOVStepImpOrientedEdge::PolyLoopEdgeCount() { return static_cast<int>(_PolyLoopEdgeTable().size()); }
