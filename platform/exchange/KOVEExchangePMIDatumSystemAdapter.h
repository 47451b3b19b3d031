// KOVEExchangePMIDatumSystemAdapter: KOVIExchangePMIDatumSystem answering E_NOTIMPL, outputs untouched, where the
// implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIDatumSystem.h"

// Provides default answers for a datum system, some of whose queries take a text as a key and some
// of which do not. The defaults ignore the key, so E_NOTIMPL says nothing about whether that key
// exists.
class KOV_EXPORT KOVEExchangePMIDatumSystemAdapter : public KOVIExchangePMIDatumSystem {
 public:
  HRESULT GetPrimaryCompartment(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetSecondaryCompartment(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetTertiaryCompartment(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetDatumReferenceElementList(std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  // The const text is the input and the list is the output, which an override fills for that key.
  HRESULT GetCompartmentElementList(const KOVUnicodeString&, std::vector<KOVUnicodeString>&) override {
    return E_NOTIMPL;
  }
  HRESULT GetModifierList(const KOVUnicodeString&, std::vector<KOVExchangePMIDatumModifier>&) override {
    return E_NOTIMPL;
  }
  HRESULT GetDatum(const KOVUnicodeString&, KOVIExchangePMIDatum_var&) override { return E_NOTIMPL; }
  // An entry is a fixed block of 12 doubles, so a list of 2 entries carries 24 numbers.
  HRESULT GetDSA2P3DList(std::vector<std::array<double, 12>>&) override { return E_NOTIMPL; }
  HRESULT GetShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIDatumSystemAdapter() = default;
};
