// KOVExchangeValidationPropertiesAdapter: KOVIExchangeValidationProperties answering E_NOTIMPL, for partial implementations.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeValidationProperties.h"

// Derive from it and override the forms the object answers; outputs of the others stay untouched.
class KOV_EXPORT KOVExchangeValidationPropertiesAdapter : public KOVIExchangeValidationProperties {
 public:
  HRESULT GetVPFromNode(void*, NameProperty, double&, double&, double&) override { return E_NOTIMPL; }
  HRESULT GetVPFromNode(void*, NameProperty, double&) override { return E_NOTIMPL; }
  HRESULT GetVPFromNode(void*, NameProperty, int&) override { return E_NOTIMPL; }

 protected:
  KOVExchangeValidationPropertiesAdapter() = default;
};
