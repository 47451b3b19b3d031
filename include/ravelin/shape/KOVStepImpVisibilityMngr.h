// KOVStepImpVisibilityMngr: the process-wide sets of invisible entities, geometrical-set members and faces.
#pragma once
#include <cstdint>
#include <unordered_set>

#include "KOVExport.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOV_EXPORT KOVStepImpVisibilityMngr {
 public:
  // Replaces the current manager by one read from the model.
  static void CreateStepVisibilityMngr(DXSdaiModel*& model);
  static void DeleteStepVisibilityMngr();
  // 1 when there is no manager or the id is not listed, else 0.
  static int IsVisible(int id);
  static int IsGSVisible(int id);
  // toGeometricalSet: the id is shown but left out of validation properties; otherwise it is hidden.
  static void UpdateVisibility(int id, bool toGeometricalSet);

 private:
  KOVStepImpVisibilityMngr() = default;
  ~KOVStepImpVisibilityMngr() = default;

  int Init(DXSdaiModel*& model);
  void TraiteEntity(DXSdaiAppInstance* instance);
  void TraitePLA(DXSdaiAppInstance* assignment);
  void TraiteFaces(DXSdaiModel* model);
  int IsShellVisible(DXSdaiAppInstance* shell);
  void SetEntityInvisible(int id);
  void SetFaceInvisible(int id);
  int GetVisibility(int id) const;
  int GetGSVisibility(int id) const;
  int GetVisibilityFace(int id) const;

  std::unordered_set<std::uint32_t> _invisibleEntities;
  std::unordered_set<std::uint32_t> _invisibleSetMembers;
  std::unordered_set<std::uint32_t> _invisibleFaces;
  // Sets opened so far: each is opened once.
  std::unordered_set<const DXSdaiAppInstance*> _openSets;

  static KOVStepImpVisibilityMngr* _pStepVisibilityMngr;
};
