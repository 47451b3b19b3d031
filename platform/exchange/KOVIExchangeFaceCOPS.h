// KOVIExchangeFaceCOPS: the sampling points of a face's geometric validation properties.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeFaceCOPS : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeFaceCOPS)
 public:
  virtual HRESULT GetSamplingPointCounts(int* nSmooth, int* nSharp) = 0;
  // index from 1 to the count; E_FAIL outside.
  virtual HRESULT GetSmoothPoint(int index, int* id, double point[3]) = 0;
  virtual HRESULT GetSharpPoint(int index, int* id, double point[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeFaceCOPS)
KOV_DECLARE_VAR(KOVIExchangeFaceCOPS)
