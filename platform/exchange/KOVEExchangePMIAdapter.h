// KOVEExchangePMIAdapter: KOVIExchangePMI answering E_NOTIMPL, outputs untouched, where the implementation adds
// nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMI.h"

// Serves as a base for PMI classes that know just part of the data, since a query left alone still
// has a body. Texts, handles and lists passed in keep their earlier contents on E_NOTIMPL, so a
// variable reused from one PMI to the next can still show the previous one's data.
class KOV_EXPORT KOVEExchangePMIAdapter : public KOVIExchangePMI {
 public:
  HRESULT GetPMIName(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetPMIDescription(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetPMIID(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetPMIType(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetAnnotationPlane(KOVIExchangePMIAnnotationPlane_var&) override { return E_NOTIMPL; }
  HRESULT GetPresentationPlaceholder(KOVBaseUnknown_var&) override { return E_NOTIMPL; }
  HRESULT GetVisualPresentation(KOVIExchangePMIVisualPresentation_var&) override { return E_NOTIMPL; }
  HRESULT GetPMIShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>&) override { return E_NOTIMPL; }
  // The three related lists default separately: overriding this one does not make the graphic or
  // semantic list answer.
  HRESULT GetRelatedPMIList(std::vector<KOVIExchangePMI_var>&) override { return E_NOTIMPL; }
  HRESULT GetRelatedGraphicPMIList(std::vector<KOVIExchangePMI_var>&) override { return E_NOTIMPL; }
  HRESULT GetRelatedSemanticPMIList(std::vector<KOVIExchangePMI_var>&) override { return E_NOTIMPL; }
  // One result covers the four texts together, so it cannot report that just some of them were
  // filled.
  HRESULT GetPMIContext(KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&) override {
    return E_NOTIMPL;
  }

 protected:
  KOVEExchangePMIAdapter() = default;
};
