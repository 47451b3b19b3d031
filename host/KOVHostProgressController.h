// KOVHostProgressController: the stand-in host's progress display, one line on standard error when it is a terminal.
#pragma once
#include <string>

#include "KOVIExchangeAdvProgressTask.h"

class KOVHostProgressController : public KOVIExchangeAdvProgressTask {
  KOV_IMPLEMENTS(KOVHostProgressController, KOVIExchangeAdvProgressTask)
 public:
  // show: write the line (the caller checks that standard error is a terminal).
  KOVHostProgressController(std::string label, bool show);

  HRESULT NotifyProgress(int steps) override;
  HRESULT SetNumberOfSteps(int count) override;
  // Clears the line.
  void Finish();

  int GetProgress() const { return _done; }

 protected:
  ~KOVHostProgressController() override;

 private:
  void Show();
  std::string _label;
  bool _show;
  bool _shown = false;
  int _done = 0;
  int _total = 0;
};
