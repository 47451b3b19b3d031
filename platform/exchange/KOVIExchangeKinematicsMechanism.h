// KOVIExchangeKinematicsMechanism: one mechanism of a kinematics representation: its base link, product and joints.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVIExchangeKinematicsJoint.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOVIExchangeKinematicsMechanism;
KOV_DECLARE_VAR(KOVIExchangeKinematicsMechanism)

class KOV_EXPORT KOVIExchangeKinematicsMechanism : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeKinematicsMechanism)
 public:
  virtual HRESULT GetKinematicsMechanismUid(KOVUnicodeString& uid) = 0;
  virtual HRESULT GetKinematicsMechanismName(KOVUnicodeString& name) = 0;
  // Appends the occurrence ids of the base link, top occurrence first.
  virtual HRESULT GetBaseLinkPath(std::vector<KOVUnicodeString>& path) = 0;
  virtual HRESULT GetProductIds(std::vector<KOVUnicodeString>& ids) = 0;
  virtual HRESULT GetProductId(KOVUnicodeString& id) = 0;
  virtual HRESULT GetKinematicsJoints(std::vector<KOVIExchangeKinematicsJoint_var>& joints) = 0;
  virtual HRESULT GetAssembledMechanismsList(std::vector<KOVIExchangeKinematicsMechanism_var>& mechanisms) = 0;
};

KOV_DEFINE_IID(KOVIExchangeKinematicsMechanism)
