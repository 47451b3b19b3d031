// KOVIExchangePMISavedView: a saved view of PMI.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMI.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Groups PMI items under a view name; the items come back as general KOVIExchangePMI handles, so
// kind-specific data needs a further interface query.
class KOV_EXPORT KOVIExchangePMISavedView : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMISavedView)
 public:
  virtual HRESULT GetSavedViewName(KOVUnicodeString& name) = 0;
  virtual HRESULT GetPMIList(std::vector<KOVIExchangePMI_var>& list) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMISavedView)
KOV_DECLARE_VAR(KOVIExchangePMISavedView)
