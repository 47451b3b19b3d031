// KOVIExchangePMI: what every semantic PMI item answers: names, id, type, shape aspects and part context.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMIAnnotationPlane.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVIExchangePMIVisualPresentation.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Gives every kind of PMI item one abstract face: identity texts, the plane and presentation it is
// drawn with, the shape aspects it concerns and the items it relates to. Results come back through
// reference parameters while the HRESULT reports the outcome. The handle alias is built from a
// bare forward declaration because the interface's own lists hold handles to the same type.
class KOVIExchangePMI;
using KOVIExchangePMI_var = KOVVar<KOVIExchangePMI>;

class KOV_EXPORT KOVIExchangePMI : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMI)
 public:
  virtual HRESULT GetPMIName(KOVUnicodeString& name) = 0;
  virtual HRESULT GetPMIDescription(KOVUnicodeString& description) = 0;
  virtual HRESULT GetPMIID(KOVUnicodeString& id) = 0;
  virtual HRESULT GetPMIType(KOVUnicodeString& type) = 0;
  virtual HRESULT GetAnnotationPlane(KOVIExchangePMIAnnotationPlane_var& plane) = 0;
  virtual HRESULT GetPresentationPlaceholder(KOVBaseUnknown_var& placeholder) = 0;
  virtual HRESULT GetVisualPresentation(KOVIExchangePMIVisualPresentation_var& presentation) = 0;
  virtual HRESULT GetPMIShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) = 0;
  // Relations lead to further objects of this same interface, so code that follows them
  // recursively needs its own record of visited items in case two items name each other.
  virtual HRESULT GetRelatedPMIList(std::vector<KOVIExchangePMI_var>& list) = 0;
  virtual HRESULT GetRelatedGraphicPMIList(std::vector<KOVIExchangePMI_var>& list) = 0;
  virtual HRESULT GetRelatedSemanticPMIList(std::vector<KOVIExchangePMI_var>& list) = 0;
  virtual HRESULT GetPMIContext(KOVUnicodeString& name, KOVUnicodeString& description, KOVUnicodeString& identifier,
                                KOVUnicodeString& key) = 0;
};

// The handle alias already exists above the class, so no KOV_DECLARE_VAR follows here.
KOV_DEFINE_IID(KOVIExchangePMI)
