// KOVIExchangePMIDatumSystem: a datum system: its compartments, their datums, elements and modifiers.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMIDatum.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Describes a datum system mostly through text ids. The compartment and element queries give out
// ids, and the caller passes these back to the same object to reach nested elements, modifiers and
// finally the datum itself.
class KOV_EXPORT KOVIExchangePMIDatumSystem : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIDatumSystem)
 public:
  virtual HRESULT GetPrimaryCompartment(KOVUnicodeString& id) = 0;
  virtual HRESULT GetSecondaryCompartment(KOVUnicodeString& id) = 0;
  virtual HRESULT GetTertiaryCompartment(KOVUnicodeString& id) = 0;
  virtual HRESULT GetDatumReferenceElementList(std::vector<KOVUnicodeString>& ids) = 0;
  // Goes one level down: an id from, for example, GetPrimaryCompartment goes in and the ids of
  // that compartment's elements come out. Compartment and element ids share one string type, so
  // the compiler cannot catch a mix-up.
  virtual HRESULT GetCompartmentElementList(const KOVUnicodeString& compartment,
                                            std::vector<KOVUnicodeString>& ids) = 0;
  virtual HRESULT GetModifierList(const KOVUnicodeString& id, std::vector<KOVExchangePMIDatumModifier>& modifiers) = 0;
  // Here the walk changes from text ids to an object handle.
  virtual HRESULT GetDatum(const KOVUnicodeString& id, KOVIExchangePMIDatum_var& datum) = 0;
  virtual HRESULT GetDSA2P3DList(std::vector<std::array<double, 12>>& placements) = 0;
  virtual HRESULT GetShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIDatumSystem)
KOV_DECLARE_VAR(KOVIExchangePMIDatumSystem)
