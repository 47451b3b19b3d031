// KOVIExchangeTorus: a torus as centre, axis and its two radii.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeTorus : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeTorus)
 public:
  // support is released and returned empty.
  virtual HRESULT GetTorusData(double centre[3], double axis[3], double* majorRadius, double* minorRadius,
                               KOVBaseUnknown_var& support) = 0;
  virtual HRESULT IsAxisDirect(int* direct) = 0;
  virtual HRESULT GetTorusInfo() = 0;
  // S_OK when the outer part of a degenerate torus is kept, S_FALSE when the inner; E_FAIL when not degenerate.
  virtual HRESULT IsSelectOuter() = 0;
  virtual HRESULT GetTorusExtension() = 0;
};

KOV_DEFINE_IID(KOVIExchangeTorus)
KOV_DECLARE_VAR(KOVIExchangeTorus)
