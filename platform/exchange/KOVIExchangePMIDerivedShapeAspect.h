// KOVIExchangePMIDerivedShapeAspect: a shape element derived from others (centre, extension, group) and its components.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangePMIDerivedShapeAspect : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIDerivedShapeAspect)
 public:
  virtual HRESULT GetDSAOffsetValue(name2_& offset) = 0;
  virtual HRESULT GetComponentList(std::vector<KOVIExchangePMIShapeAspect_var>& components) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIDerivedShapeAspect)
KOV_DECLARE_VAR(KOVIExchangePMIDerivedShapeAspect)
