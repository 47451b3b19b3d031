// KOVIExchangePMIDimensionalSize: a size dimension: diameter, radius, angle, curve length, edge or thickness.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Describes a size dimension by a type text, an angular flag, a path and an angle selection;
// unlike a location dimension, it has no list of origin and target elements.
class KOV_EXPORT KOVIExchangePMIDimensionalSize : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIDimensionalSize)
 public:
  virtual HRESULT GetSizeType(KOVUnicodeString& type) = 0;
  virtual HRESULT IsAngular(bool& angular) = 0;
  // Typed only as KOVBaseUnknown, so the caller must ask the object for a more specific interface
  // to read it.
  virtual HRESULT GetPath(KOVBaseUnknown_var& path) = 0;
  virtual HRESULT GetAngleSelection(KOVUnicodeString& selection) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIDimensionalSize)
KOV_DECLARE_VAR(KOVIExchangePMIDimensionalSize)
