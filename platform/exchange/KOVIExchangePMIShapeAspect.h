// KOVIExchangePMIShapeAspect: a shape element that PMI applies to: its description, relations, geometry and part
// context.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Describes a piece of shape that PMI refers to, through a description record, its represented
// geometry, its related aspects and its part context. Datums, location elements and tolerances all
// hand out this type, which makes it the common link from PMI to geometry. The alias comes before
// the class because the class lists handles to itself.
class KOVIExchangePMIShapeAspect;
using KOVIExchangePMIShapeAspect_var = KOVVar<KOVIExchangePMIShapeAspect>;

class KOV_EXPORT KOVIExchangePMIShapeAspect : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIShapeAspect)
 public:
  virtual HRESULT GetShapeAspectDescription(KOVExchangePMIShapeAspectDescription& description) = 0;
  virtual HRESULT IsComposite(bool& composite) = 0;
  // Gives handles of the same interface, so a recursive walk needs protection against aspects that
  // refer to each other.
  virtual HRESULT GetRelatedShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) = 0;
  virtual HRESULT GetRepresentedGeometryList(std::vector<KOVExchangePMIRepresentedGeometry>& geometry) = 0;
  virtual HRESULT IsDatumFeature(bool& datumFeature) = 0;
  virtual HRESULT GetShapeAspectContext(KOVUnicodeString& name, KOVUnicodeString& description,
                                        KOVUnicodeString& identifier, KOVUnicodeString& key) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIShapeAspect)
