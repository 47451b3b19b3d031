// KOVQivStepSettingCtrl: the stand-in host's STEP settings component (shape-healing tolerance mode and factor).
#pragma once
#include <cstdint>
#include <optional>

#include "KOVIAStepSettingAtt.h"
#include "KOVIQivStepSettingAtt.h"

class KOVQivStepSettingCtrl : public KOVIQivStepSettingAtt, public KOVIAStepSettingAtt {
  KOV_IMPLEMENTS(KOVQivStepSettingCtrl, KOVIQivStepSettingAtt, KOVIAStepSettingAtt)
 public:
  KOVQivStepSettingCtrl() = default;

  // Answer E_FAIL and leave the output untouched when the setting has no value.
  HRESULT GetXHealingToleranceMode(std::int16_t& mode) override;
  HRESULT GetXHealingToleranceFactor(std::int16_t& factor) override;

  // The host's settings, shared by every component made in the process (default: mode 0, no factor).
  static void SetToleranceMode(std::optional<std::int16_t> mode);
  static void SetToleranceFactor(std::optional<std::int16_t> factor);
  static void ResetSettings();

 protected:
  ~KOVQivStepSettingCtrl() override = default;
};
