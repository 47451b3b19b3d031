// KOVIQivStepSettingAtt: the identity of the host's STEP settings component.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

// Asked for when the settings component "KOVQivStepSettingCtrl" is created; the settings themselves
// are read through KOVIAStepSettingAtt.
class KOV_EXPORT KOVIQivStepSettingAtt : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIQivStepSettingAtt)
};

KOV_DEFINE_IID(KOVIQivStepSettingAtt)
KOV_DECLARE_VAR(KOVIQivStepSettingAtt)
