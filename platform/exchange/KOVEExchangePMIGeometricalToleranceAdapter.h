// KOVEExchangePMIGeometricalToleranceAdapter: KOVIExchangePMIGeometricalTolerance answering E_NOTIMPL, outputs
// untouched, where the implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIGeometricalTolerance.h"

// Provides default answers for a geometrical tolerance, so a derived class can override them one
// at a time.
class KOV_EXPORT KOVEExchangePMIGeometricalToleranceAdapter : public KOVIExchangePMIGeometricalTolerance {
 public:
  HRESULT GetQualifyingNote(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetToleranceFlag(bool&) override { return E_NOTIMPL; }
  HRESULT GetToleranceType(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetToleranceElementList(std::vector<KOVIExchangePMIGeometricalToleranceElem_var>&) override {
    return E_NOTIMPL;
  }
  // Two handles share one result, so E_NOTIMPL leaves both as they were passed.
  HRESULT GetAppliedTo(KOVIExchangePMIShapeAspect_var&, KOVIExchangePMI_var&) override { return E_NOTIMPL; }
  // Separate from GetAppliedTo: neither default calls the other, so a class that wants both forms
  // answered has to override both. Six outputs depend on the one result code.
  HRESULT GetAppliedToWithContext(KOVIExchangePMIShapeAspect_var&, KOVIExchangePMI_var&, KOVUnicodeString&,
                                  KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&) override {
    return E_NOTIMPL;
  }

 protected:
  KOVEExchangePMIGeometricalToleranceAdapter() = default;
};
