// KOVEExchangePMIGeometricalToleranceElemAdapter: KOVIExchangePMIGeometricalToleranceElem answering E_NOTIMPL, outputs
// untouched, where the implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIGeometricalToleranceElem.h"

// Provides default answers for one element of a geometrical tolerance. Many of its queries take a
// leading const text as an input and return a value or list for it; the defaults ignore that text,
// so E_NOTIMPL means the query has no implementation, not that the text was unknown.
class KOV_EXPORT KOVEExchangePMIGeometricalToleranceElemAdapter : public KOVIExchangePMIGeometricalToleranceElem {
 public:
  // The flag and the value come back under one result; after E_NOTIMPL neither may be read.
  HRESULT GetToleranceValue(bool&, name2_&) override { return E_NOTIMPL; }
  // The parameter type has to match the interface's declaration exactly, or override fails to
  // compile.
  HRESULT GetGeometricalTolerance(KOVVar<KOVIExchangePMIGeometricalTolerance>&) override { return E_NOTIMPL; }
  HRESULT GetToleranceZoneList(std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  // Both parameters are texts, and const is what tells the input from the output.
  HRESULT GetToleranceZoneFormType(const KOVUnicodeString&, KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetTZShapeAspectRelationshipList(const KOVUnicodeString&,
                                           std::vector<KOVIExchangePMIShapeAspect_var>&) override {
    return E_NOTIMPL;
  }
  HRESULT GetNUZDList(const KOVUnicodeString&, std::vector<name2_>&) override { return E_NOTIMPL; }
  // Has no outputs, so E_NOTIMPL is its whole answer.
  HRESULT Slot7() override { return E_NOTIMPL; }
  HRESULT GetZoneDefinitionList(const KOVUnicodeString&, std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT GetProjectionEnd(const KOVUnicodeString&, KOVIExchangePMIShapeAspect_var&) override { return E_NOTIMPL; }
  HRESULT GetProjectionLength(const KOVUnicodeString&, name2_&) override { return E_NOTIMPL; }
  HRESULT GetSecondProjectionValue(const KOVUnicodeString&, name2_&) override { return E_NOTIMPL; }
  HRESULT GetRZDList(const KOVUnicodeString&, std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT GetRZDAngle(const KOVUnicodeString&, name2_&) override { return E_NOTIMPL; }
  // The list is not cleared, so entries from a query on another text would still be in it if the
  // caller reuses the list.
  HRESULT GetTZDBoundaryList(const KOVUnicodeString&, std::vector<KOVIExchangePMIShapeAspect_var>&) override {
    return E_NOTIMPL;
  }
  HRESULT GetToleranceModifierList(std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT GetUnequallyDisposedDisplacement(bool&, name2_&) override { return E_NOTIMPL; }
  HRESULT GetGTMaximumTolerance(bool&, name2_&) override { return E_NOTIMPL; }
  // Three flags, two values and a text hang on one result code; after E_NOTIMPL all six still hold
  // what the caller passed.
  HRESULT GetAreaUnit(bool&, bool&, name2_&, KOVUnicodeString&, bool&, name2_&) override { return E_NOTIMPL; }
  HRESULT GetDatumSystemList(std::vector<KOVIExchangePMIDatumSystem_var>&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIGeometricalToleranceElemAdapter() = default;
};
