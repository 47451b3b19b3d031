// KOVIExchangePMIGeometricalToleranceElem: one tolerance value of a geometrical tolerance with its zones, modifiers and
// datum systems.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMIDatumSystem.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Breaks one tolerance element down into its value, zones, modifiers and datum systems. Zones and
// their definitions are text ids: a zone id leads to definition ids, and these lead to projection,
// angle and boundary data. The owning tolerance is only forward-declared, since its header
// includes this one and an include in return would be circular. Callers reach the operations by
// their position among the virtuals, so inserting, removing or reordering one requires rebuilding
// every user.
class KOVIExchangePMIGeometricalTolerance;

class KOV_EXPORT KOVIExchangePMIGeometricalToleranceElem : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIGeometricalToleranceElem)
 public:
  // Success alone does not mean there is a value: check the HRESULT, then has, and only then read
  // value.
  virtual HRESULT GetToleranceValue(bool& has, name2_& value) = 0;
  // Leads back to the owner. The handle type is written out as KOVVar because the short alias is
  // declared in the owner's header.
  virtual HRESULT GetGeometricalTolerance(KOVVar<KOVIExchangePMIGeometricalTolerance>& tolerance) = 0;
  virtual HRESULT GetToleranceZoneList(std::vector<KOVUnicodeString>& zones) = 0;
  virtual HRESULT GetToleranceZoneFormType(const KOVUnicodeString& zone, KOVUnicodeString& formType) = 0;
  virtual HRESULT GetTZShapeAspectRelationshipList(const KOVUnicodeString& zone,
                                                   std::vector<KOVIExchangePMIShapeAspect_var>& list) = 0;
  virtual HRESULT GetNUZDList(const KOVUnicodeString& zone, std::vector<name2_>& values) = 0;
  // An operation this system never answers.
  virtual HRESULT Slot7() = 0;
  // Second step of the walk: a zone id goes in, and the ids that come out are the definition
  // argument of the projection queries below.
  virtual HRESULT GetZoneDefinitionList(const KOVUnicodeString& zone, std::vector<KOVUnicodeString>& definitions) = 0;
  virtual HRESULT GetProjectionEnd(const KOVUnicodeString& definition, KOVIExchangePMIShapeAspect_var& end) = 0;
  virtual HRESULT GetProjectionLength(const KOVUnicodeString& definition, name2_& length) = 0;
  virtual HRESULT GetSecondProjectionValue(const KOVUnicodeString& definition, name2_& value) = 0;
  // Another list of definition ids for a zone, meant for GetRZDAngle; keep it apart from the
  // GetZoneDefinitionList ids, which have the same string type.
  virtual HRESULT GetRZDList(const KOVUnicodeString& zone, std::vector<KOVUnicodeString>& definitions) = 0;
  virtual HRESULT GetRZDAngle(const KOVUnicodeString& definition, name2_& angle) = 0;
  virtual HRESULT GetTZDBoundaryList(const KOVUnicodeString& definition,
                                     std::vector<KOVIExchangePMIShapeAspect_var>& list) = 0;
  virtual HRESULT GetToleranceModifierList(std::vector<KOVUnicodeString>& modifiers) = 0;
  virtual HRESULT GetUnequallyDisposedDisplacement(bool& has, name2_& displacement) = 0;
  virtual HRESULT GetGTMaximumTolerance(bool& has, name2_& maximum) = 0;
  // Three flags cover three optional parts, and they are not grouped together in the parameter
  // list. Swapped bool or name2_ arguments still compile, so check the order at each call.
  virtual HRESULT GetAreaUnit(bool& hasFirstSize, bool& hasAreaUnitType, name2_& firstSize,
                              KOVUnicodeString& areaUnitType, bool& hasSecondSize, name2_& secondSize) = 0;
  virtual HRESULT GetDatumSystemList(std::vector<KOVIExchangePMIDatumSystem_var>& systems) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIGeometricalToleranceElem)
KOV_DECLARE_VAR(KOVIExchangePMIGeometricalToleranceElem)
