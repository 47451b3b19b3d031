// KOVEExchangeKinematicsMechanismAdapter: KOVIExchangeKinematicsMechanism answering E_NOTIMPL, outputs untouched.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeKinematicsMechanism.h"

// Lets a mechanism class answer in part: what it does not override reports E_NOTIMPL through the
// result code, which callers must test before using an output.
class KOV_EXPORT KOVEExchangeKinematicsMechanismAdapter : public KOVIExchangeKinematicsMechanism {
 public:
  HRESULT GetKinematicsMechanismUid(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetKinematicsMechanismName(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetBaseLinkPath(std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT GetProductIds(std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT GetProductId(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetKinematicsJoints(std::vector<KOVIExchangeKinematicsJoint_var>&) override { return E_NOTIMPL; }
  // The list holds the same interface that this class implements, so mechanisms can nest; a walk
  // down the levels must treat E_NOTIMPL as the end of a branch.
  HRESULT GetAssembledMechanismsList(std::vector<KOVIExchangeKinematicsMechanism_var>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangeKinematicsMechanismAdapter() = default;
};
