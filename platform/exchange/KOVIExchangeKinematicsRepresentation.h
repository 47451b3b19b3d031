// KOVIExchangeKinematicsRepresentation: the kinematics mechanisms of a document.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVIExchangeKinematicsMechanism.h"
#include "KOVVar.h"

// Starts a walk of three levels: this call yields mechanism handles, a mechanism yields its
// joints, and a joint fills records the caller owns. As a std::vector crosses the interface,
// caller and implementation must be built with compatible standard libraries.
class KOV_EXPORT KOVIExchangeKinematicsRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeKinematicsRepresentation)
 public:
  virtual HRESULT GetKinematicsMechanisms(std::vector<KOVIExchangeKinematicsMechanism_var>& mechanisms) = 0;
};

KOV_DEFINE_IID(KOVIExchangeKinematicsRepresentation)
KOV_DECLARE_VAR(KOVIExchangeKinematicsRepresentation)
