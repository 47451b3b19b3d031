// KOVEExchangeAnnotationSetRepresentationAdapter: KOVIExchangeAnnotationSetRepresentation answering E_NOTIMPL, outputs
// untouched, where the implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeAnnotationSetRepresentation.h"

// Supplies default bodies so that a derived class can override just the queries it has data for. A
// caller must test the result before reading a list, because an empty list alone does not tell
// "none" from "not answered".
class KOV_EXPORT KOVEExchangeAnnotationSetRepresentationAdapter : public KOVIExchangeAnnotationSetRepresentation {
 public:
  HRESULT GetGeometricalIDWithContextList(std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT GetPMIStandardList(std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT GetDefaultPrecision(int&) override { return E_NOTIMPL; }
  // The KOVIID is not read here, so the answer is the same whichever interface is asked for.
  HRESULT GetPMIList(std::vector<KOVIExchangePMI_var>&, const KOVIID&) override { return E_NOTIMPL; }
  HRESULT GetFeatureShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>&) override { return E_NOTIMPL; }
  HRESULT GetDerivedShapeAspectList(std::vector<KOVIExchangePMIDerivedShapeAspect_var>&) override { return E_NOTIMPL; }
  HRESULT GetAnnotationPlaneList(std::vector<KOVIExchangePMIAnnotationPlane_var>&) override { return E_NOTIMPL; }
  HRESULT GetSavedViewList(std::vector<KOVIExchangePMISavedView_var>&) override { return E_NOTIMPL; }

 protected:
  // Protected, so the adapter can be constructed only as the base part of a derived object.
  KOVEExchangeAnnotationSetRepresentationAdapter() = default;
};
