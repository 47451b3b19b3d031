// KOVEStepXMLPMIGeometricalTolerance: a geometrical tolerance: its characteristic, note, elements and target.
#pragma once
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIGeometricalToleranceAdapter.h"
#include "KOVEStepXMLPMI.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIVisualPresentation.h"

class KOVEStepXMLPMIGeometricalTolerance : public KOVEExchangePMIGeometricalToleranceAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetQualifyingNote(KOVUnicodeString& note) override;
  HRESULT GetToleranceFlag(bool& flag) override;
  HRESULT GetToleranceType(KOVUnicodeString& type) override;
  // Its own element, then those of the tolerance it is related to.
  HRESULT GetToleranceElementList(std::vector<KOVIExchangePMIGeometricalToleranceElem_var>& elements) override;
  HRESULT GetAppliedTo(KOVIExchangePMIShapeAspect_var& shapeAspect, KOVIExchangePMI_var& pmi) override;
  // S_FALSE, with the four texts emptied, when what the tolerance applies to names no part.
  HRESULT GetAppliedToWithContext(KOVIExchangePMIShapeAspect_var& shapeAspect, KOVIExchangePMI_var& pmi,
                                  KOVUnicodeString& name, KOVUnicodeString& description, KOVUnicodeString& identifier,
                                  KOVUnicodeString& key) override;

 private:
  // E_FAIL when re-entered: tolerances related to each other in a cycle end there.
  HRESULT Initialize();

  bool _initialised = false;
  bool _initialising = false;
  bool _flag = false;
  KOVDXUnicodeString _type, _qualifyingNote, _relationType, _setId;
  std::vector<KOVIExchangePMIGeometricalToleranceElem_var> _elements;
  KOVIExchangePMI_var _appliedPMI;
  KOVIExchangePMIShapeAspect_var _appliedShapeAspect;
  KOVDXUnicodeString _appliedId;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMI> _pmi;
  KOVExtensionSlot<KOVEStepXMLPMIVisualPresentation> _presentation;
};
