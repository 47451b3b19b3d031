// The stand-in host's static registration objects.
#include "KOVComponentRegistry.h"
#include "KOVHostOutputDocument.h"
#include "KOVQivStepSettingCtrl.h"

namespace {
// Static objects, constructed during static initialisation, tie component names to factories that
// make a new object per call. Four factories make the same output document class, told apart by
// the name passed in; the last makes the settings object. Each returns its object as an interface
// pointer.
KOVComponentRegistration kPLMZ5("PLMZ5", [] { return static_cast<KOVIExchangeOutputDocument*>(new KOVHostOutputDocument("PLMZ5")); });
KOVComponentRegistration kPrdTo3DPart("PrdTo3DPart", [] {
  return static_cast<KOVIExchangeOutputDocument*>(new KOVHostOutputDocument("PrdTo3DPart"));
});
KOVComponentRegistration kKinematic("PLMZ5_Kinematic", [] {
  return static_cast<KOVIExchangeOutputDocument*>(new KOVHostOutputDocument("PLMZ5_Kinematic"));
});
KOVComponentRegistration kMechanism("PLMZ5_Mechanism", [] {
  return static_cast<KOVIExchangeOutputDocument*>(new KOVHostOutputDocument("PLMZ5_Mechanism"));
});
KOVComponentRegistration kSettings("KOVQivStepSettingCtrl", [] {
  return static_cast<KOVIQivStepSettingAtt*>(new KOVQivStepSettingCtrl());
});
}  // namespace
