// KOVIExchangePMIGeometricalTolerance: a geometrical tolerance: its characteristic, note, elements and what it applies
// to.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMI.h"
#include "KOVIExchangePMIGeometricalToleranceElem.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Holds what belongs to a geometrical tolerance as a whole, such as its type, note and the thing
// it applies to. The tolerance values, zones and datum systems sit one level down, in the elements
// it lists.
class KOV_EXPORT KOVIExchangePMIGeometricalTolerance : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIGeometricalTolerance)
 public:
  virtual HRESULT GetQualifyingNote(KOVUnicodeString& note) = 0;
  virtual HRESULT GetToleranceFlag(bool& flag) = 0;
  virtual HRESULT GetToleranceType(KOVUnicodeString& type) = 0;
  virtual HRESULT GetToleranceElementList(std::vector<KOVIExchangePMIGeometricalToleranceElem_var>& elements) = 0;
  // The target can be expressed as a shape aspect or as another PMI item, hence two handles; test
  // each one before using it.
  virtual HRESULT GetAppliedTo(KOVIExchangePMIShapeAspect_var& shapeAspect, KOVIExchangePMI_var& pmi) = 0;
  // Joins the answer of GetAppliedTo with the same four context texts that
  // KOVIExchangePMI::GetPMIContext gives.
  virtual HRESULT GetAppliedToWithContext(KOVIExchangePMIShapeAspect_var& shapeAspect, KOVIExchangePMI_var& pmi,
                                          KOVUnicodeString& name, KOVUnicodeString& description,
                                          KOVUnicodeString& identifier, KOVUnicodeString& key) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIGeometricalTolerance)
KOV_DECLARE_VAR(KOVIExchangePMIGeometricalTolerance)
