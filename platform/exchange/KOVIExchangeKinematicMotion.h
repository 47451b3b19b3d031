// KOVIExchangeKinematicMotion: the recorded motions of a document.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeAnimation.h"
#include "KOVVar.h"

// Gives access to recorded motions as a list of KOVIExchangeAnimation handles; the caller supplies
// the list and reads the outcome from the HRESULT.
class KOV_EXPORT KOVIExchangeKinematicMotion : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeKinematicMotion)
 public:
  virtual HRESULT GetAnimations(KOVListValKOVIExchangeAnimation_var& animations) = 0;
};

KOV_DEFINE_IID(KOVIExchangeKinematicMotion)
KOV_DECLARE_VAR(KOVIExchangeKinematicMotion)
