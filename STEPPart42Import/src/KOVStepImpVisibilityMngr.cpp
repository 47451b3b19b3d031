// The process-wide visibility manager of the shape import: what the INVISIBILITY entities of the model hide.
#include "KOVStepImpVisibilityMngr.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVSdaiRead.h"
#include "KOVTrace.h"

// Collects the ids of what INVISIBILITY entities hide and answers visibility queries by id through
// static methods that share one instance. Creation runs Init, which walks the invisible items,
// opens layers and sets, and keeps faces apart from other entities. Once the walk is over, the
// hidden faces decide which solids and shells are hidden as a whole. While no instance exists,
// both public queries answer visible.
KOVStepImpVisibilityMngr* KOVStepImpVisibilityMngr::_pStepVisibilityMngr = nullptr;

namespace {

KOVTrace* Trace() { return GetStepTrace(); }

// Faces and sets are absent from this list because TraiteEntity handles them in branches of their
// own.
const char* const kHiddenKinds[] = {"MANIFOLD_SOLID_BREP", "POINT",        "CURVE",    "SURFACE",
                                    "OPEN_SHELL",          "CLOSED_SHELL", "PLACEMENT"};

bool IsHiddenKind(const DXSdaiAppInstance* instance) {
  for (const char* kind : kHiddenKinds)
    if (instance->IsKindOf(kind)) return true;
  return false;
}

}  // namespace

void KOVStepImpVisibilityMngr::CreateStepVisibilityMngr(DXSdaiModel*& model) {
  // Dropping the earlier manager first keeps ids of a previous model from hiding entities of this
  // one that happen to have the same number.
  DeleteStepVisibilityMngr();
  _pStepVisibilityMngr = new KOVStepImpVisibilityMngr();
  _pStepVisibilityMngr->Init(model);
}

void KOVStepImpVisibilityMngr::DeleteStepVisibilityMngr() {
  delete _pStepVisibilityMngr;
  _pStepVisibilityMngr = nullptr;
}

int KOVStepImpVisibilityMngr::IsVisible(int id) {
  return _pStepVisibilityMngr ? _pStepVisibilityMngr->GetVisibility(id) : 1;
}

int KOVStepImpVisibilityMngr::IsGSVisible(int id) {
  return _pStepVisibilityMngr ? _pStepVisibilityMngr->GetGSVisibility(id) : 1;
}

void KOVStepImpVisibilityMngr::UpdateVisibility(int id, bool toGeometricalSet) {
  if (!_pStepVisibilityMngr) return;
  // With the flag set, a hidden id moves from one set to the other: after that, id 57 gives 1 from
  // IsVisible and 0 from IsGSVisible.
  if (toGeometricalSet) {
    _pStepVisibilityMngr->_invisibleEntities.erase(static_cast<std::uint32_t>(id));
    _pStepVisibilityMngr->_invisibleSetMembers.insert(static_cast<std::uint32_t>(id));
  } else {
    _pStepVisibilityMngr->SetEntityInvisible(id);
  }
}

int KOVStepImpVisibilityMngr::Init(DXSdaiModel*& model) {
  if (!KOVSdaiRead::Knows(model, "INVISIBILITY")) return 0;
  DXSdaiEntityDefinition* definition = model->GetEntityDefinition("INVISIBILITY");
  if (!definition->GetExtent()) return 0;
  Trace()->TraPut(3, "Nombre d'entites INVISIBILITY = %d\n", KOVSdaiRead::ExtentCount(model, "INVISIBILITY"));
  for (DXSdaiAppInstance* invisibility : KOVSdaiRead::Extent(model, "INVISIBILITY")) {
    for (DXSdaiAppInstance* member : KOVSdaiRead::Members(invisibility, "INVISIBLE_ITEMS")) {
      if (!member) continue;
      if (member->IsKindOf("PRESENTATION_LAYER_ASSIGNMENT")) {
        TraitePLA(member);
        continue;
      }
      // The style itself is not geometry, so the item it styles takes its place; TraiteEntity
      // drops a null one.
      if (member->IsKindOf("STYLED_ITEM")) member = KOVSdaiRead::Instance(member, "ITEM");
      TraiteEntity(member);
    }
  }
  // Faces wait until every INVISIBILITY entity is walked, because two faces of one shell may be
  // hidden by different entities and the shell can be judged only with both known.
  if (!_invisibleFaces.empty()) TraiteFaces(model);
  return 1;
}

// Sets are opened on a stack of their own rather than by recursion, each once, so that sets nested deeply or
// holding themselves end.
void KOVStepImpVisibilityMngr::TraiteEntity(DXSdaiAppInstance* instance) {
  std::vector<DXSdaiAppInstance*> work{instance};
  while (!work.empty()) {
    DXSdaiAppInstance* current = work.back();
    work.pop_back();
    if (!current) continue;
    if (IsHiddenKind(current)) {
      if (current->GetTypeName().empty()) continue;
      // A trimmed curve is recorded under its basis curve: if #20 trims #12, id 12 is hidden and
      // 20 is not.
      if (current->GetTypeName() == "TRIMMED_CURVE") current = KOVSdaiRead::Instance(current, "BASIS_CURVE");
      if (current && current->GetId() != 0) SetEntityInvisible(static_cast<int>(current->GetId()));
    } else if (current->IsKindOf("ADVANCED_FACE")) {
      // A hidden face hides no entity by itself; it only counts later, when TraiteFaces judges the
      // shell holding it.
      if (current->GetId() != 0) SetFaceInvisible(static_cast<int>(current->GetId()));
    } else if (current->IsKindOf("GEOMETRIC_SET") || current->IsKindOf("SHELL_BASED_SURFACE_MODEL")) {
      if (!_openSets.insert(current).second) continue;
      const char* members = current->IsKindOf("GEOMETRIC_SET") ? "ELEMENTS" : "SBSM_BOUNDARY";
      const std::vector<DXSdaiAppInstance*> inside = KOVSdaiRead::Members(current, members);
      // Members are pushed in reverse so that the first of the list is taken off the stack first.
      work.insert(work.end(), inside.rbegin(), inside.rend());
    }
  }
}

void KOVStepImpVisibilityMngr::TraitePLA(DXSdaiAppInstance* assignment) {
  for (DXSdaiAppInstance* item : KOVSdaiRead::Members(assignment, "ASSIGNED_ITEMS"))
    if (item) TraiteEntity(item);
}

void KOVStepImpVisibilityMngr::TraiteFaces(DXSdaiModel* model) {
  Trace()->TraPut(3, "KOVStepImpVisibilityMngr::TraiteFaces\n");
  if (!model) return;
  if (KOVSdaiRead::Knows(model, "MANIFOLD_SOLID_BREP")) {
    Trace()->TraPut(3, "Nombre de solides = %d\n", KOVSdaiRead::ExtentCount(model, "MANIFOLD_SOLID_BREP"));
    for (DXSdaiAppInstance* solid : KOVSdaiRead::Extent(model, "MANIFOLD_SOLID_BREP")) {
      // A solid is hidden only if its outer shell and its void shells are all hidden; a missing
      // outer shell counts as visible.
      bool visible = IsShellVisible(KOVSdaiRead::Instance(solid, "OUTER")) != 0;
      if (solid->IsKindOf("BREP_WITH_VOIDS")) {
        if (!solid->GetAttribute("VOIDS").GetAggregate()) continue;
        for (DXSdaiAppInstance* shell : KOVSdaiRead::Members(solid, "VOIDS")) {
          if (IsShellVisible(shell)) {
            visible = true;
            break;
          }
        }
      }
      if (!visible) SetEntityInvisible(static_cast<int>(solid->GetId()));
    }
  }
  if (KOVSdaiRead::Knows(model, "SHELL_BASED_SURFACE_MODEL")) {
    Trace()->TraPut(3, "Nombre de SBSMs = %d\n", KOVSdaiRead::ExtentCount(model, "SHELL_BASED_SURFACE_MODEL"));
    // Here the shell's own id is recorded, not that of the surface model, so one model can keep
    // some shells visible and lose others.
    for (DXSdaiAppInstance* surfaceModel : KOVSdaiRead::Extent(model, "SHELL_BASED_SURFACE_MODEL"))
      for (DXSdaiAppInstance* shell : KOVSdaiRead::Members(surfaceModel, "SBSM_BOUNDARY"))
        if (shell && !IsShellVisible(shell)) SetEntityInvisible(static_cast<int>(shell->GetId()));
  }
}

// Each face found in the face set is taken out of it, so that an invisible face counts for one shell only.
int KOVStepImpVisibilityMngr::IsShellVisible(DXSdaiAppInstance* shell) {
  // With no hidden faces left, no shell or no faces to judge, the answer is visible, so missing
  // data does not hide geometry.
  if (_invisibleFaces.empty() || !shell) return 1;
  std::vector<DXSdaiAppInstance*> faces = KOVSdaiRead::Members(shell, "CFS_FACES");
  if (faces.empty()) return 1;
  for (DXSdaiAppInstance* face : faces) {
    if (!face) continue;
    // One visible face settles the answer. Since hidden faces are erased on the way, the call
    // changes state: a shell whose faces 31 and 32 are both hidden gives 0 the first time and 1 if
    // asked again.
    if (GetVisibilityFace(static_cast<int>(face->GetId()))) return 1;
    _invisibleFaces.erase(static_cast<std::uint32_t>(face->GetId()));
  }
  return 0;
}

void KOVStepImpVisibilityMngr::SetEntityInvisible(int id) { _invisibleEntities.insert(static_cast<std::uint32_t>(id)); }
void KOVStepImpVisibilityMngr::SetFaceInvisible(int id) { _invisibleFaces.insert(static_cast<std::uint32_t>(id)); }

// Lookups cast the id just as the insertions do, so a negative id still matches: -1 is stored and
// sought as 4294967295.
int KOVStepImpVisibilityMngr::GetVisibility(int id) const {
  return _invisibleEntities.count(static_cast<std::uint32_t>(id)) ? 0 : 1;
}

int KOVStepImpVisibilityMngr::GetGSVisibility(int id) const {
  return _invisibleSetMembers.count(static_cast<std::uint32_t>(id)) ? 0 : 1;
}

int KOVStepImpVisibilityMngr::GetVisibilityFace(int id) const {
  return _invisibleFaces.count(static_cast<std::uint32_t>(id)) ? 0 : 1;
}
