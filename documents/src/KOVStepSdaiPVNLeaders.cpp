// KOVStepSdaiPVN: leader records of a callout's placed contents, and the geometrical sets of the saved views' geometry.
#include <map>
#include <unordered_map>
#include <vector>

#include "DXSdaiAppInstance.h"
#include "KOVIExchangeBodyStructure.h"
#include "KOVStepImpBodyStructure.h"
#include "KOVStepImpVisibilityMngr.h"
#include "KOVStepImportServices.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepSdaiPVN.h"

// Fills one leader slot of a record from a placed presentation set, and sorts the geometry ids of
// the saved views into sets by the exact combination of views that show them. Manage3DLeader takes
// the leader's plane from the set's own location, or else from its annotation plane, and passes
// the non-null elements to SetGSTableAnno. BuildFakeGeometricalSetMapping makes two passes: it
// first notes for an id which view records list it, then builds one set per distinct combination.
// The first pass also marks ids visible in KOVStepImpVisibilityMngr.
void KOVStepSdaiPVN::Manage3DLeader(KOVStpPVN* record, int index, DXSdaiAppInstance* set, double angleFactor,
                                    double lengthFactor) {
  // The slot must already exist: Leaders is not grown here, and an index outside it leaves the
  // record unchanged.
  if (!record || !set || index < 0 || index >= static_cast<int>(record->Leaders.size())) return;
  KOVStpPVN& leader = record->Leaders[static_cast<size_t>(index)];
  double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
  if (DXSdaiAppInstance* location = KOVSdaiRead::Instance(set, "LOCATION"))
    KOVStepReadAxis2Placement3D(location, origin, axis, ref, angleFactor, lengthFactor);
  else if (DXSdaiAppInstance* plane = GetAnnotationPlane(set))
    KOVStepReadPlane(plane, origin, axis, ref, angleFactor, lengthFactor);
  // The second in-plane direction is axis × ref, so the default axes give (0,0,1) × (1,0,0) =
  // (0,1,0), the global XY plane.
  KOVMathVector x(ref), z(axis);
  leader.Plane = KOVMathPlane(KOVMathPoint(origin), x, z.Cross(x));
  leader.PlaneKind = 2;
  leader.Type = "VURN_PVN_NonSemantic";
  leader.SubType = "VURN_PVN_SUBTYPE_Text";
  // The count follows the last index handled instead of being incremented, so slots have to be
  // filled in ascending order.
  record->LeaderCount = index + 1;
  DXSdaiAggrInstance* members = KOVSdaiRead::Aggregate(set, "ELEMENTS");
  if (!members) members = KOVSdaiRead::Aggregate(set, "CHILDREN");
  std::vector<DXSdaiAppInstance*> elements;
  for (DXSdaiAppInstance* member : KOVSdaiRead::Members(members))
    if (member) elements.push_back(member);
  leader.Flag = static_cast<int>(elements.size());
  SetGSTableAnno(&leader, elements, angleFactor, lengthFactor);
}

HRESULT KOVStepSdaiPVN::BuildFakeGeometricalSetMapping(std::unordered_map<int, KOVBaseUnknown_var>& mapping) {
  if (RecordCount == 0) return E_FAIL;
  const int first = FirstGroupIndex, count = GroupCount;
  // Bit 0: the id was shown before; bit j: view j shows it.
  std::map<int, std::vector<bool>> membership;
  for (int j = 1; j <= count; ++j) {
    // View records lie side by side from FirstGroupIndex; j starts at 1 because bit 0 is taken, so
    // view 1 is Records[first].
    const KOVStpPVN& group = Records[static_cast<size_t>(first + j - 1)];
    for (int i = 0; i < group.LinkCount && i < static_cast<int>(group.LinkIds.size()); ++i) {
      const int id = group.LinkIds[static_cast<size_t>(i)];
      if (ViewSolidIds.count(static_cast<std::uint64_t>(id))) continue;
      auto found = membership.find(id);
      if (found == membership.end()) {
        std::vector<bool> bits(static_cast<size_t>(count) + 2, false);
        // The visibility is read before it is updated on the next line; the other order would lose
        // the earlier state.
        bits[0] = KOVStepImpVisibilityMngr::IsVisible(id) == 1;
        if (!bits[0]) KOVStepImpVisibilityMngr::UpdateVisibility(id, true);
        found = membership.emplace(id, std::move(bits)).first;
      }
      found->second[static_cast<size_t>(j)] = true;
    }
  }
  std::map<std::vector<bool>, KOVBaseUnknown_var> sets;
  unsigned long long counter = 0;
  for (const auto& [id, bits] : membership) {
    // The views are what the set stands for; the first id of a combination gives its visibility.
    std::vector<bool> views(bits.begin() + 1, bits.end());
    auto found = sets.find(views);
    if (found == sets.end()) {
      std::string name;
      // With three views A, B and C, an id shown by the first and third has bits 1 and 3 set and
      // its set is named "A+C".
      for (int j = 1; j <= count; ++j) {
        if (!bits[static_cast<size_t>(j)]) continue;
        if (!name.empty()) name += "+";
        name += Records[static_cast<size_t>(first + j - 1)].Name.str();
      }
      KOVIExchangeBodyStructure_var set;
      set.Attach(static_cast<KOVIExchangeBodyStructure*>(
          KOVStepImpBodyStructure::BuildFakeGeometricalSet(counter++, KOVUnicodeString(name), bits[0])));
      found = sets.emplace(views, KOVBaseUnknown_var(set)).first;
    }
    mapping.emplace(id, found->second);
  }
  return S_OK;
}
