// KOVStepImpVisibilityMngr: the process-wide sets of invisible entities, geometrical-set members and faces.
#pragma once
#include <cstdint>
#include <unordered_set>

// Keeps hidden ids in three separate sets behind static calls, so callers hold no instance; the
// private constructor leaves CreateStepVisibilityMngr as the way to make the one they share.
class DXSdaiModel;

class KOVStepImpVisibilityMngr {
 public:
  static void CreateStepVisibilityMngr(DXSdaiModel*& model);
  static void DeleteStepVisibilityMngr();
  static int IsVisible(int id);
  static int IsGSVisible(int id);

 private:
  KOVStepImpVisibilityMngr() = default;
  std::unordered_set<std::int64_t> _invisibleEntities;
  std::unordered_set<std::int64_t> _invisibleSetMembers;
  std::unordered_set<std::int64_t> _invisibleFaces;
  static KOVStepImpVisibilityMngr* _current;
};
