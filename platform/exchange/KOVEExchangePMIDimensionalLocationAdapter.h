// KOVEExchangePMIDimensionalLocationAdapter: KOVIExchangePMIDimensionalLocation answering E_NOTIMPL, outputs untouched,
// where the implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIDimensionalLocation.h"

// Provides default answers for a dimensional location, whose yes-or-no queries return the flag
// through a parameter and the success through the result.
class KOV_EXPORT KOVEExchangePMIDimensionalLocationAdapter : public KOVIExchangePMIDimensionalLocation {
 public:
  // The bool has no state for "unknown": after E_NOTIMPL it holds what the caller put there, so it
  // must not be read as an answer.
  HRESULT IsGroup(bool&) override { return E_NOTIMPL; }
  HRESULT GetElementList(std::vector<KOVIExchangePMIDimensionalLocationElement_var>&) override { return E_NOTIMPL; }
  HRESULT GetGroupDescription(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetPath(KOVBaseUnknown_var&) override { return E_NOTIMPL; }
  HRESULT IsAngular(bool&) override { return E_NOTIMPL; }
  HRESULT GetAngleSelection(KOVUnicodeString&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIDimensionalLocationAdapter() = default;
};
