// KOVIExchangePMIText: a semantic text.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Adds the text content of a semantic text item as a single query, separate from the name and
// description in KOVIExchangePMI.
class KOV_EXPORT KOVIExchangePMIText : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIText)
 public:
  virtual HRESULT GetText(KOVUnicodeString& text) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIText)
KOV_DECLARE_VAR(KOVIExchangePMIText)
