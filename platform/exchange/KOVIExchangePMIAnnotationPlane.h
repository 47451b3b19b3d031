// KOVIExchangePMIAnnotationPlane: an annotation plane of PMI.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Hands out a plane through a single query; the reference to a std::array of twelve doubles makes
// a buffer of another length a compile error.
class KOV_EXPORT KOVIExchangePMIAnnotationPlane : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIAnnotationPlane)
 public:
  virtual HRESULT GetPlane(std::array<double, 12>& plane) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIAnnotationPlane)
KOV_DECLARE_VAR(KOVIExchangePMIAnnotationPlane)
