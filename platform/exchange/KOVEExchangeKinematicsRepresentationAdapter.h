// KOVEExchangeKinematicsRepresentationAdapter: KOVIExchangeKinematicsRepresentation answering E_NOTIMPL.
#pragma once
#include "KOVIExchangeKinematicsRepresentation.h"

class KOVEExchangeKinematicsRepresentationAdapter : public KOVIExchangeKinematicsRepresentation {
 public:
  HRESULT GetKinematicsMechanisms(std::vector<KOVIExchangeKinematicsMechanism_var>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangeKinematicsRepresentationAdapter() = default;
};
