// KOVEStepXMLPMIDatumSystem: a datum system with up to three compartments, their datums, elements and modifiers.
#pragma once
#include <unordered_map>
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIDatumSystemAdapter.h"
#include "KOVEStepXMLPMI.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIVisualPresentation.h"

// Holds a datum system as three compartment ids plus tables that lead from an id to its datum,
// modifiers and elements. Initialize fills a Data through the two static readers, which touch no
// member, and moves it into _data when the reading succeeded. The public getters run Initialize
// first and then look up _data by id.
class KOVEStepXMLPMIDatumSystem : public KOVEExchangePMIDatumSystemAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetPrimaryCompartment(KOVUnicodeString& id) override;
  HRESULT GetSecondaryCompartment(KOVUnicodeString& id) override;
  HRESULT GetTertiaryCompartment(KOVUnicodeString& id) override;
  HRESULT GetDatumReferenceElementList(std::vector<KOVUnicodeString>& ids) override;
  HRESULT GetCompartmentElementList(const KOVUnicodeString& compartment, std::vector<KOVUnicodeString>& ids) override;
  HRESULT GetModifierList(const KOVUnicodeString& id, std::vector<KOVExchangePMIDatumModifier>& modifiers) override;
  HRESULT GetDatum(const KOVUnicodeString& id, KOVIExchangePMIDatum_var& datum) override;

 private:
  // Keys are hashed as KOVUnicodeString, so the key type has to remain convertible to it.
  template <class V>
  using Table = std::unordered_map<KOVDXUnicodeString, V, std::hash<KOVUnicodeString>>;
  // What one reading gathers, kept only when the whole system was read.
  struct Data {
    // Index 0 is the primary, 1 the secondary and 2 the tertiary compartment.
    KOVDXUnicodeString compartments[3];
    // Compartment ids and element ids share this table and the next, so an id must be unique
    // across both kinds.
    Table<KOVIExchangePMIDatum_var> datums;
    Table<std::vector<KOVExchangePMIDatumModifier>> modifiers;
    // Reading makes entries here only for compartments that have a CommonDatumList.
    Table<std::vector<KOVUnicodeString>> compartmentElements;
    std::vector<KOVUnicodeString> elements;
  };
  HRESULT Initialize();
  static HRESULT ReadCommonDatumList(const KOVStepXMLNode* compartment, const KOVDXUnicodeString& compartmentId,
                                     Data& data);
  static HRESULT ReadModifiers(const KOVStepXMLNode* node, Data& data);

  bool _initialised = false;
  KOVDXUnicodeString _setId;
  Data _data;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMI> _pmi;
  KOVExtensionSlot<KOVEStepXMLPMIVisualPresentation> _presentation;
};
