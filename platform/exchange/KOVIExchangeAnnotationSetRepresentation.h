// KOVIExchangeAnnotationSetRepresentation: the semantic PMI of a document: its PMI items, shape aspects, planes and
// views.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMI.h"
#include "KOVIExchangePMIDerivedShapeAspect.h"
#include "KOVIExchangePMISavedView.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Gives the document's PMI as separate flat lists, one operation for each kind of object, plus the
// standards and the default precision. Each operation is pure virtual, so an implementation has to
// supply all of them. Results come back through the reference parameter, while the HRESULT carries
// the outcome.
class KOV_EXPORT KOVIExchangeAnnotationSetRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeAnnotationSetRepresentation)
 public:
  virtual HRESULT GetGeometricalIDWithContextList(std::vector<KOVUnicodeString>& ids) = 0;
  virtual HRESULT GetPMIStandardList(std::vector<KOVUnicodeString>& standards) = 0;
  virtual HRESULT GetDefaultPrecision(int& precision) = 0;
  // The iid is a second input, but the element type stays KOVIExchangePMI_var whichever one is
  // passed.
  virtual HRESULT GetPMIList(std::vector<KOVIExchangePMI_var>& list, const KOVIID& iid) = 0;
  virtual HRESULT GetFeatureShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) = 0;
  virtual HRESULT GetDerivedShapeAspectList(std::vector<KOVIExchangePMIDerivedShapeAspect_var>& list) = 0;
  // This handle type has no include of its own name here; it arrives through the PMI headers
  // included above.
  virtual HRESULT GetAnnotationPlaneList(std::vector<KOVIExchangePMIAnnotationPlane_var>& list) = 0;
  virtual HRESULT GetSavedViewList(std::vector<KOVIExchangePMISavedView_var>& list) = 0;
};

KOV_DEFINE_IID(KOVIExchangeAnnotationSetRepresentation)
KOV_DECLARE_VAR(KOVIExchangeAnnotationSetRepresentation)
