// KOVEStepXMLPMIGeometricalToleranceElement: the value of a geometrical tolerance with its zones, modifiers,
// displacement, area unit and datum systems.
#pragma once
#include <unordered_map>
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIGeometricalToleranceElemAdapter.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVIExchangePMIGeometricalTolerance.h"

class KOVEStepXMLPMIGeometricalToleranceElement : public KOVEExchangePMIGeometricalToleranceElemAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetToleranceValue(bool& has, name2_& value) override;
  HRESULT GetGeometricalTolerance(KOVIExchangePMIGeometricalTolerance_var& tolerance) override;
  // S_FALSE, with an empty list, when the tolerance has no zone.
  HRESULT GetToleranceZoneList(std::vector<KOVUnicodeString>& zones) override;
  HRESULT GetToleranceZoneFormType(const KOVUnicodeString& zone, KOVUnicodeString& formType) override;
  // Appends; S_FALSE when the zone has no definition.
  HRESULT GetZoneDefinitionList(const KOVUnicodeString& zone, std::vector<KOVUnicodeString>& definitions) override;
  HRESULT GetProjectionEnd(const KOVUnicodeString& definition, KOVIExchangePMIShapeAspect_var& end) override;
  HRESULT GetProjectionLength(const KOVUnicodeString& definition, name2_& length) override;
  // Never read from the file: S_FALSE with a zero value.
  HRESULT GetSecondProjectionValue(const KOVUnicodeString& definition, name2_& value) override;
  HRESULT GetToleranceModifierList(std::vector<KOVUnicodeString>& modifiers) override;
  HRESULT GetUnequallyDisposedDisplacement(bool& has, name2_& displacement) override;
  HRESULT GetAreaUnit(bool& hasFirstSize, bool& hasAreaUnitType, name2_& firstSize, KOVUnicodeString& areaUnitType,
                      bool& hasSecondSize, name2_& secondSize) override;
  HRESULT GetDatumSystemList(std::vector<KOVIExchangePMIDatumSystem_var>& systems) override;

 private:
  struct Definition {
    KOVUnicodeString id;
    KOVIExchangePMIShapeAspect_var projectionEnd;
    name2_ projectionLength;
  };
  struct Zone {
    KOVUnicodeString formType;
    bool projected = false;
    std::vector<Definition> definitions;
  };
  template <class V>
  using Table = std::unordered_map<KOVDXUnicodeString, V, std::hash<KOVUnicodeString>>;
  // What one reading gathers, kept only when all of it was read.
  struct Data {
    name2_ value;
    std::vector<KOVUnicodeString> zoneIds;
    Table<Zone> zones;
    Table<KOVDXUnicodeString> definitionZones;
    std::vector<KOVUnicodeString> modifiers;
    bool hasDisplacement = false;
    name2_ displacement;
    bool hasAreaUnitType = false, hasFirstSize = false, hasSecondSize = false;
    KOVDXUnicodeString areaUnitType;
    name2_ firstSize, secondSize;
    std::vector<KOVIExchangePMIDatumSystem_var> datumSystems;
  };
  // Read once: a reading that failed is not tried again, and every operation then answers E_FAIL.
  HRESULT Initialize();
  static HRESULT ReadZones(const KOVStepXMLNode* node, const KOVDXUnicodeString& setId, Data& data);
  static HRESULT ReadAreaUnit(const KOVStepXMLNode* node, Data& data);
  const Definition* FindDefinition(const KOVUnicodeString& definition) const;

  enum class State { Unread, Read, Failed };
  State _state = State::Unread;
  KOVStepXMLNode* _node = nullptr;
  KOVDXUnicodeString _setId;
  Data _data;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
};
