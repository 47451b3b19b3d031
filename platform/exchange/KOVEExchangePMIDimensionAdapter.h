// KOVEExchangePMIDimensionAdapter: KOVIExchangePMIDimension answering E_NOTIMPL, outputs untouched, where the
// implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIDimension.h"

// Provides default answers for a dimension, so a class that has values but no tolerances, for
// instance, can leave the tolerance query alone.
class KOV_EXPORT KOVEExchangePMIDimensionAdapter : public KOVIExchangePMIDimension {
 public:
  HRESULT GetDimRepList(std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT GetDimRepName(KOVUnicodeString&) override { return E_NOTIMPL; }
  // The const text is an input that goes unread here; any key gets the same E_NOTIMPL and the list
  // is not cleared.
  HRESULT GetValueList(const KOVUnicodeString&, std::vector<KOVExchangePMIValueDescriptor>&) override {
    return E_NOTIMPL;
  }
  HRESULT GetToleranceList(std::vector<KOVExchangePMIToleranceLimits>&) override { return E_NOTIMPL; }
  HRESULT GetLimitsAndFitsList(std::vector<KOVExchangePMILimitsAndFits>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIDimensionAdapter() = default;
};
