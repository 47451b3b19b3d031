// KOVIActiveGeneratrixTrim: the trimmed generatrix of a swept surface, when the surface gives one.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIActiveGeneratrixTrim : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIActiveGeneratrixTrim)
 public:
  // trim is released and returned empty when there is none.
  virtual HRESULT GetActiveGeneratrixTrim(KOVBaseUnknown_var& trim) = 0;
};

KOV_DEFINE_IID(KOVIActiveGeneratrixTrim)
KOV_DECLARE_VAR(KOVIActiveGeneratrixTrim)
