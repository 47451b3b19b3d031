// KOVStepImpBrep: a MANIFOLD_SOLID_BREP, BREP_WITH_VOIDS or FACETED_BREP.
#pragma once
#include <memory>

#include "KOVIExchangeVolume.h"
#include "KOVStepImpElement.h"

class KOVStepImpBrep : public KOVStepImpElement, public KOVIExchangeVolume {
  KOV_EXTENDS(KOVStepImpBrep, KOVStepImpElement, KOVIExchangeVolume)
 public:
  explicit KOVStepImpBrep(DXSdaiAppInstance* instance);

  // The outer shell, then the voids.
  KOVListValKOVIExchangeShell_var* EnumShells() override;
  // Centroid (0, 0, 0), volume and area -1.0 when the file gives none.
  HRESULT GetGVP(double centroid[3], double* volume, double* area) override;
  HRESULT IsMeshGeometry(short& mesh) override;

 protected:
  ~KOVStepImpBrep() override = default;

 private:
  std::unique_ptr<KOVListValKOVIExchangeShell_var> _shells;
};
