// KOVIExchangePMIDimensionalLocationElement: one origin and target of a location dimension.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Holds one origin and target pair of a location dimension, both as shape aspect handles, with the
// texts that classify the location.
class KOV_EXPORT KOVIExchangePMIDimensionalLocationElement : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIDimensionalLocationElement)
 public:
  virtual HRESULT GetOrigin(KOVIExchangePMIShapeAspect_var& origin) = 0;
  virtual HRESULT GetTarget(KOVIExchangePMIShapeAspect_var& target) = 0;
  virtual HRESULT GetLocationType(KOVUnicodeString& type) = 0;
  virtual HRESULT GetDimensionalLocationSubtype(KOVUnicodeString& subtype) = 0;
  // The flag belongs to this one pair, so the elements of a single dimension can differ and each
  // has to be asked.
  virtual HRESULT IsDirected(bool& directed) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIDimensionalLocationElement)
KOV_DECLARE_VAR(KOVIExchangePMIDimensionalLocationElement)
