// KOVIAStepSettingAtt: the host's STEP import settings for shape healing.
#pragma once
#include <cstdint>

#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIAStepSettingAtt : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIAStepSettingAtt)
 public:
  // 0 default tolerance, 1 tolerance given by the factor.
  virtual HRESULT GetXHealingToleranceMode(std::int16_t& mode) = 0;
  virtual HRESULT GetXHealingToleranceFactor(std::int16_t& factor) = 0;
};

KOV_DEFINE_IID(KOVIAStepSettingAtt)
KOV_DECLARE_VAR(KOVIAStepSettingAtt)
