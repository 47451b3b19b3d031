// The process-wide visibility manager of the shape import.
#include "KOVStepImpVisibilityMngr.h"

KOVStepImpVisibilityMngr* KOVStepImpVisibilityMngr::_current = nullptr;

void KOVStepImpVisibilityMngr::CreateStepVisibilityMngr(DXSdaiModel*&) {
  DeleteStepVisibilityMngr();
  _current = new KOVStepImpVisibilityMngr();
}

void KOVStepImpVisibilityMngr::DeleteStepVisibilityMngr() {
  delete _current;
  _current = nullptr;
}

int KOVStepImpVisibilityMngr::IsVisible(int id) {
  if (!_current) return 1;
  return _current->_invisibleEntities.count(id) ? 0 : 1;
}

int KOVStepImpVisibilityMngr::IsGSVisible(int id) {
  if (!_current) return 1;
  return _current->_invisibleSetMembers.count(id) ? 0 : 1;
}
