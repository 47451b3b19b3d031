// KOVIInputFilterServices: an input document that accepts the host's resolved filter.
#pragma once
#include "KOVExport.h"
#include "KOVIResolvedInputFilter.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIInputFilterServices : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIInputFilterServices)
 public:
  virtual HRESULT ApplyFilter(const KOVIResolvedInputFilter_var& filter) = 0;
};

KOV_DEFINE_IID(KOVIInputFilterServices)
KOV_DECLARE_VAR(KOVIInputFilterServices)
