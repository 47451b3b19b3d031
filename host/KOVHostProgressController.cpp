// KOVHostProgressController: the stand-in host's progress display.
#include "KOVHostProgressController.h"

#include <cstdio>

// Keeps a running count of steps and redraws one line on standard error at each notification,
// until Finish or the destructor erases it. With show false it still counts but writes nothing.
KOVHostProgressController::KOVHostProgressController(std::string label, bool show)
    : _label(std::move(label)), _show(show) {}

KOVHostProgressController::~KOVHostProgressController() { Finish(); }

// steps is an increment, not the new position.
HRESULT KOVHostProgressController::NotifyProgress(int steps) {
  _done += steps;
  Show();
  return S_OK;
}

HRESULT KOVHostProgressController::SetNumberOfSteps(int count) {
  _total = count;
  Show();
  return S_OK;
}

void KOVHostProgressController::Show() {
  if (!_show) return;
  if (_total > 0) std::fprintf(stderr, "\r%s: step %d of %d", _label.c_str(), _done, _total);
  else std::fprintf(stderr, "\r%s: step %d", _label.c_str(), _done);
  std::fflush(stderr);
  _shown = true;
}

void KOVHostProgressController::Finish() {
  // Lets Finish be called again, as the destructor does.
  if (!_shown) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  _shown = false;
}
