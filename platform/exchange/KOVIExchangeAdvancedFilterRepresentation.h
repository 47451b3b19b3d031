// KOVIExchangeAdvancedFilterRepresentation: the advanced filters a document defines.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVIExchangeAdvancedFilter.h"

class KOV_EXPORT KOVIExchangeAdvancedFilterRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeAdvancedFilterRepresentation)
 public:
  // Replaces the output by the filters, in the document's order.
  virtual HRESULT GetAdvancedFilters(std::vector<KOVIExchangeAdvancedFilter_var>& filters) = 0;
};

KOV_DEFINE_IID(KOVIExchangeAdvancedFilterRepresentation)
KOV_DECLARE_VAR(KOVIExchangeAdvancedFilterRepresentation)
