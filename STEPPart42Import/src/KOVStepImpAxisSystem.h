// KOVStepImpAxisSystem: an AXIS2_PLACEMENT_3D presented as a coordinate system.
#pragma once
#include "KOVIExchangeCoordinateSystem.h"
#include "KOVStepImpElement.h"

// Joins the common element base with the coordinate system interface, so that one object answers
// for the placement's frame as well as for its line type and width.
class KOVStepImpAxisSystem : public KOVStepImpElement, public KOVIExchangeCoordinateSystem {
  KOV_EXTENDS(KOVStepImpAxisSystem, KOVStepImpElement, KOVIExchangeCoordinateSystem)
 public:
  explicit KOVStepImpAxisSystem(DXSdaiAppInstance* instance);

  int GetCoordinateSystemData(double axes[9], double origin[3]) override;
  HRESULT GetElemTypeValue(int& type) override;
  HRESULT GetElemWidthValue(double& width) override;
};
