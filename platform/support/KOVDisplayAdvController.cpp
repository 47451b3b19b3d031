// The host's current progress display, held by one process-wide handle.
#include "KOVDisplayAdvController.h"

#include <mutex>

namespace {
std::mutex& ControllerMutex() {
  static std::mutex m;
  return m;
}
KOVIExchangeAdvProgressTask_var& Controller() {
  static auto* controller = new KOVIExchangeAdvProgressTask_var;  // never destroyed: may outlive static order
  return *controller;
}
}  // namespace

HRESULT KOVDisplayAdvController::GetCurrentController(KOVIExchangeAdvProgressTask_var& controller) {
  std::lock_guard lock(ControllerMutex());
  controller = Controller();
  return controller ? S_OK : S_FALSE;
}

void KOVDisplayAdvController::SetCurrentController(const KOVIExchangeAdvProgressTask_var& controller) {
  std::lock_guard lock(ControllerMutex());
  Controller() = controller;
}
