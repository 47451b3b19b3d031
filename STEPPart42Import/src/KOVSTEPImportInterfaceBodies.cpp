// KOVSTEPImportInterface: the tree of geometrical sets of a part, from its shape aspects and annotation groups.
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVMsgCatalog.h"
#include "KOVSTEPImportInterface.h"
#include "KOVStepImpBodyStructure.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepShapeAspectIndex.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

// Whether target is set or one of the sets below it.
bool Reaches(const KOVStepImpBodyStructure* set, const KOVStepImpBodyStructure* target) {
  // A set reaches itself, so a relationship from a shape aspect to itself is refused as well.
  if (set == target) return true;
  // The recursion ends because links that would close a loop are refused before they are added.
  const KOVListValKOVIExchangeBodyStructure_var* subSets = set->EnumDirectBodies();
  if (!subSets) return false;
  for (const KOVIExchangeBodyStructure_var& handle : *subSets)
    if (const KOVStepImpBodyStructure* child = KOVStepImpBodyStructure::RetrieveImplementation(handle))
      if (Reaches(child, target)) return true;
  return false;
}

// Returns -1 when the element has no property interface or gives no id.
int ElementId(const KOVBaseUnknown_var& element) {
  const KOVIExchangeProperty_var property = element;
  int id = -1;
  if (!property || property->GetId(id) != S_OK) return -1;
  return id;
}

// Gives null for an id that belongs to no group, so callers can pass the result of ElementId
// unchecked.
KOVStepImpBodyStructure* GroupSet(const KOVSTEPImportInterface::GroupMap& groups, int id) {
  const auto found = groups.find(id);
  if (found == groups.end()) return nullptr;
  return KOVStepImpBodyStructure::RetrieveImplementation(KOVIExchangeBodyStructure_var(found->second));
}

KOVUnicodeString Title(const char* key) { return KOVUnicodeString(KOVMsgCatalog::BuildMessage("GeometricalSet", key)); }

}  // namespace

// Solids and placements hang directly under the root set, even when a shape aspect or a group
// names them.
bool KOVSTEPImportInterface::ToTieToTheRoot(DXSdaiAppInstance* const& item) const {
  if (!item) return false;
  static const std::string solid = "MANIFOLD_SOLID_BREP";
  static const std::string placement = "AXIS2_PLACEMENT_3D";
  return (item->IsKindOfSdai(solid) || item->IsKindOfSdai(placement)) == DXSdaiTRUE;
}

// Builds the tree in four steps: one set per shape aspect, nesting by the aspect relationships,
// sorting of the elements no aspect claimed, and joining everything under the root. It uses up
// _positions as elements are placed, so each element lands in one set and a list serves for one
// call.
HRESULT KOVSTEPImportInterface::RetrieveBodyStructure(DXSdaiAppInstance* const& rootDefinition,
                                                      const GroupMap* groups, KOVIExchangeBodyStructure_var& result) {
  result = nullptr;
  // Building the list also fills _positions, which the steps below depend on.
  if (!_elements) GetListOfElements();
  if (!_elements || !_model) return E_UNEXPECTED;
  const int size = _elements->Size();
  const bool haveGroups = groups && !groups->empty();

  // Read once per model through the file's holder; a caller without one pays the reading itself.
  std::unique_ptr<KOVStepShapeAspectIndex> ownIndex;
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  // Held outside the condition because the reference below must stay valid until the end of the
  // method.
  if (!managers) ownIndex = std::make_unique<KOVStepShapeAspectIndex>(_model);
  const KOVStepShapeAspectIndex& index = managers ? managers->ShapeAspects(_model) : *ownIndex;

  KOVStepImpBodyStructure* root = KOVStepImpBodyStructure::BuildFakeGeometricalSet(0, KOVUnicodeString(), true);
  if (!root) return E_UNEXPECTED;
  // Ids 0, 1 and 2 belong to the root, vanilla and construction sets. With three aspect sets
  // numbered 3 to 5, the two default sets get 6 and 7 and group copies start at 8.
  unsigned long long nextId = 3;

  // In the order of the shape aspects; each entry holds one reference to its set.
  std::vector<std::pair<DXSdaiAppInstance*, KOVStepImpBodyStructure*>> aspectSets;
  // Null for an aspect that has no set here, such as one of another part.
  auto setOf = [&](DXSdaiAppInstance* aspect) -> KOVStepImpBodyStructure* {
    for (auto& entry : aspectSets)
      if (entry.first == aspect) return entry.second;
    return nullptr;
  };

  for (const KOVStepShapeAspectIndex::Aspect* entry : index.AspectsOf(rootDefinition)) {
    DXSdaiAppInstance* aspect = entry->instance;
    KOVStepImpBodyStructure* set = KOVStepImpBodyStructure::BuildGeometricalSetFromShapeAspect(nextId, aspect);
    if (!set) continue;
    ++nextId;
    // Recorded before the representation is looked at, so an aspect without geometry still has a
    // set and can be the parent of others.
    aspectSets.emplace_back(aspect, set);
    DXSdaiAppInstance* representation = entry->representation;
    if (!representation) continue;
    std::vector<DXSdaiAppInstance*> items;
    ReadAttrVectorOfSdaiInstance(representation, "ITEMS", items);
    for (DXSdaiAppInstance* item : items) {
      if (!item) continue;
      const auto found = _positions.find(item);
      if (found == _positions.end()) continue;
      const std::uint64_t position = found->second;
      // The first aspect that names an item gets it, and what is left afterwards is unclaimed
      // geometry. The position was copied first because erasing invalidates the iterator.
      _positions.erase(found);
      if (position == 0 || position > static_cast<std::uint64_t>(size)) continue;
      const KOVBaseUnknown_var& element = (*_elements)[static_cast<int>(position)];
      if (ToTieToTheRoot(item)) {
        root->AddGeometricalElement(element);
        continue;
      }
      set->AddGeometricalElement(element);
      // One element in a hidden group hides the whole aspect set. The test on the set itself keeps
      // a second hidden element from toggling it back to visible.
      if (haveGroups && set->IsShow()) {
        const KOVStepImpBodyStructure* group = GroupSet(*groups, ElementId(element));
        if (group && group->IsShow() == 0) set->ToggleVisibility();
      }
    }
  }

  if (!aspectSets.empty()) {
    std::vector<DXSdaiAppInstance*> nested;
    for (const KOVStepShapeAspectIndex::Relationship& link : index.Relationships()) {
      DXSdaiAppInstance* relationship = link.instance;
      DXSdaiAppInstance* relating = link.relating;
      DXSdaiAppInstance* related = link.related;
      KOVStepImpBodyStructure* parent = setOf(relating);
      KOVStepImpBodyStructure* child = setOf(related);
      // Both ends must have a set in this tree; other relationships do not concern this part.
      if (!parent || !child) continue;
      // A set under its own descendant would never end a walk of the tree and never reach the root.
      if (Reaches(child, parent)) {
        GetStepTrace()->TraPut(2,
                               "<W> KOVSTEPImportInterface::RetrieveBodyStructure: %s refused, it would make the "
                               "geometrical set of %s its own ancestor\n",
                               relationship->GetLabel().c_str(), related->GetLabel().c_str());
        continue;
      }
      parent->AddBody(KOVIExchangeBodyStructure_var(static_cast<KOVIExchangeBodyStructure*>(child)), false);
      nested.push_back(related);
    }
    // The list's own references to nested sets are dropped only after all links are made, since a
    // child in one link can be the parent in a later one: with A over B and B over C, B is needed
    // twice. Each entry is released once, even if it has several parents.
    for (auto& entry : aspectSets)
      if (std::find(nested.begin(), nested.end(), entry.first) != nested.end()) {
        entry.second->Release();
        entry.second = nullptr;
      }
  }
  for (auto& entry : aspectSets)
    if (entry.second) root->AbsorbBody(entry.second, false);
  aspectSets.clear();

  KOVStepImpBodyStructure* vanilla = KOVStepImpBodyStructure::BuildFakeGeometricalSet(1, Title("Main.Vanilla.Title"), true);
  KOVStepImpBodyStructure* construction =
      KOVStepImpBodyStructure::BuildFakeGeometricalSet(2, Title("Main.Construction.Title"), true);
  const KOVUnicodeString defaultTitle = Title("Main.Default.Title");
  KOVStepImpBodyStructure* ordinary = KOVStepImpBodyStructure::BuildFakeGeometricalSet(nextId, defaultTitle, true);
  KOVStepImpBodyStructure* annotation = KOVStepImpBodyStructure::BuildFakeGeometricalSet(nextId + 1, defaultTitle, true);
  nextId += 2;
  if (!vanilla || !construction || !ordinary || !annotation) {
    // The aspect sets already hang under the root, so only these five are released, skipping those
    // that were not built.
    for (KOVStepImpBodyStructure* set : {root, vanilla, construction, ordinary, annotation})
      if (set) set->Release();
    return E_UNEXPECTED;
  }

  std::vector<std::pair<std::uint64_t, DXSdaiAppInstance*>> leftovers;
  leftovers.reserve(_positions.size());
  for (const auto& entry : _positions) leftovers.emplace_back(entry.second, entry.first);
  // Sorting by position restores the order of the element list, so the sets fill, and the group
  // copies get their ids, in an order that does not depend on pointer values.
  std::sort(leftovers.begin(), leftovers.end());
  // Group set id to its copies for ordinary and for annotation geometry.
  std::map<int, std::pair<KOVStepImpBodyStructure*, KOVStepImpBodyStructure*>> copies;
  for (const auto& [position, item] : leftovers) {
    if (position < 1 || position > static_cast<std::uint64_t>(size)) continue;
    const KOVBaseUnknown_var& element = (*_elements)[static_cast<int>(position)];
    // The root is the target for solids and placements, and for everything else when there are no
    // groups.
    KOVStepImpBodyStructure* target = root;
    if (!ToTieToTheRoot(item) && haveGroups) {
      unsigned char fromAnnotation = 0;
      const KOVIExchangePropertyOnGeometricalElement_var flags = element;
      // An element that cannot tell where it comes from is treated as ordinary geometry.
      if (!flags || flags->IsGeometryFromAnnotationSet(fromAnnotation) != S_OK) fromAnnotation = 0;
      target = fromAnnotation ? annotation : ordinary;
      if (const KOVStepImpBodyStructure* group = GroupSet(*groups, ElementId(element))) {
        int groupId = 0;
        group->GetId(&groupId);
        // Keyed by the id of the group's set, so all elements of a group share a copy. A group
        // with both kinds of geometry gets two copies, one for each branch.
        auto& slots = copies[groupId];
        KOVStepImpBodyStructure*& slot = fromAnnotation ? slots.second : slots.first;
        if (!slot) slot = KOVStepImpBodyStructure::BuildGeometricalSetCopy(nextId++, group);
        // If no copy could be made, the element still goes to the default set of its branch.
        if (slot) target = slot;
      }
    }
    target->AddGeometricalElement(element);
  }
  _positions.clear();

  // The group copies go in by ascending group id, ahead of the default set of each branch.
  for (auto& [groupId, slots] : copies) {
    if (slots.first) vanilla->AbsorbBody(slots.first, false);
    if (slots.second) construction->AbsorbBody(slots.second, false);
  }
  vanilla->AbsorbBody(ordinary, true);
  construction->AbsorbBody(annotation, true);
  root->AbsorbBody(vanilla, true);
  root->AbsorbBody(construction, true);

  result = static_cast<KOVIExchangeBodyStructure*>(root);
  // The result handle is assigned first, so dropping the local reference does not destroy the
  // tree.
  root->Release();
  return result ? S_OK : E_FAIL;
}
