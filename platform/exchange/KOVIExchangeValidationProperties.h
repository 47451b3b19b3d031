// KOVIExchangeValidationProperties: validation properties a file records for its shapes and assemblies.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeValidationProperties : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeValidationProperties)
 public:
  // Which property is asked for; the codes are the host's.
  enum NameProperty : int {
    SolidArea = 8,
    WireLength = 10,
    SolidCentroid = 11,
    WireCentroid = 14,
    SolidVolume = 15,
    ShellCentroid = 16,
    ShellArea = 17,
    ChildCount = 18,
    NotionalSolidsCentroid = 19,
    PropertyStatus = 32,
  };

  // The node names the element asked about; implementations that answer for a whole document ignore it.
  virtual HRESULT GetVPFromNode(void* node, NameProperty property, double& x, double& y, double& z) = 0;
  virtual HRESULT GetVPFromNode(void* node, NameProperty property, double& value) = 0;
  virtual HRESULT GetVPFromNode(void* node, NameProperty property, int& value) = 0;
};

KOV_DEFINE_IID(KOVIExchangeValidationProperties)
KOV_DECLARE_VAR(KOVIExchangeValidationProperties)
