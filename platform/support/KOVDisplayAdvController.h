// KOVDisplayAdvController: where the library finds the host's current progress display.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeAdvProgressTask.h"

class KOV_EXPORT KOVDisplayAdvController {
 public:
  // Sets controller to the host's current progress display; an empty handle when there is none.
  static HRESULT GetCurrentController(KOVIExchangeAdvProgressTask_var& controller);
  // The host installs (or, with null, removes) its progress display.
  static void SetCurrentController(const KOVIExchangeAdvProgressTask_var& controller);
};
