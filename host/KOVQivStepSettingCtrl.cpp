// KOVQivStepSettingCtrl: the stand-in host's STEP settings component.
#include "KOVQivStepSettingCtrl.h"

#include <mutex>

namespace {
struct Settings {
  std::mutex mutex;
  std::optional<std::int16_t> mode{0};
  std::optional<std::int16_t> factor;
};
// The local static is created on first use, and that is thread-safe in C++.
Settings& Current() {
  static Settings s;
  return s;
}
}  // namespace

HRESULT KOVQivStepSettingCtrl::GetXHealingToleranceMode(std::int16_t& mode) {
  std::lock_guard<std::mutex> lock(Current().mutex);
  // The lock covers both the test and the copy, so no setter can empty the value in between.
  if (!Current().mode) return E_FAIL;
  mode = *Current().mode;
  return S_OK;
}

HRESULT KOVQivStepSettingCtrl::GetXHealingToleranceFactor(std::int16_t& factor) {
  std::lock_guard<std::mutex> lock(Current().mutex);
  if (!Current().factor) return E_FAIL;
  factor = *Current().factor;
  return S_OK;
}

void KOVQivStepSettingCtrl::SetToleranceMode(std::optional<std::int16_t> mode) {
  std::lock_guard<std::mutex> lock(Current().mutex);
  Current().mode = mode;
}

void KOVQivStepSettingCtrl::SetToleranceFactor(std::optional<std::int16_t> factor) {
  std::lock_guard<std::mutex> lock(Current().mutex);
  Current().factor = factor;
}

// Each setter takes the non-recursive mutex itself, so it must not be held here. Another thread
// may see the mode already reset beside the old factor.
void KOVQivStepSettingCtrl::ResetSettings() {
  SetToleranceMode(std::int16_t{0});
  SetToleranceFactor(std::nullopt);
}
