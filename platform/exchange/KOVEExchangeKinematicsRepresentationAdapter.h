// KOVEExchangeKinematicsRepresentationAdapter: KOVIExchangeKinematicsRepresentation answering E_NOTIMPL.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeKinematicsRepresentation.h"

// Provides the default for the single query that leads from a representation to its mechanisms;
// without an override, a caller gets no mechanisms to walk.
class KOV_EXPORT KOVEExchangeKinematicsRepresentationAdapter : public KOVIExchangeKinematicsRepresentation {
 public:
  HRESULT GetKinematicsMechanisms(std::vector<KOVIExchangeKinematicsMechanism_var>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangeKinematicsRepresentationAdapter() = default;
};
