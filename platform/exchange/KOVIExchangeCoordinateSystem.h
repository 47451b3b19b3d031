// KOVIExchangeCoordinateSystem: an axis system as a 3 x 3 matrix and an origin.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeCoordinateSystem : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeCoordinateSystem)
 public:
  // axes row by row with the X, Y and Z axes as columns; answers 1 when read, 0 otherwise.
  virtual int GetCoordinateSystemData(double axes[9], double origin[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeCoordinateSystem)
KOV_DECLARE_VAR(KOVIExchangeCoordinateSystem)
