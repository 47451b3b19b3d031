// KOVEExchangePMIDatumTargetAdapter: KOVIExchangePMIDatumTarget answering E_NOTIMPL, outputs untouched, where the
// implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIDatumTarget.h"

// Provides default answers for a datum target, to be overridden one by one as data is available.
class KOV_EXPORT KOVEExchangePMIDatumTargetAdapter : public KOVIExchangePMIDatumTarget {
 public:
  HRESULT GetTargetType(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetTargetId(KOVUnicodeString&) override { return E_NOTIMPL; }
  // A std::array has no empty state, so the result code is the one sign that these three numbers
  // were not set.
  HRESULT GetDatumTargetMovDir(std::array<double, 3>&) override { return E_NOTIMPL; }
  HRESULT GetDatumTargetA2P3DList(std::vector<std::array<double, 12>>&) override { return E_NOTIMPL; }
  HRESULT GetDatumTargetMeasureList(std::vector<name2_>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIDatumTargetAdapter() = default;
};
