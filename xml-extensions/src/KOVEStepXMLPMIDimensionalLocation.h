// KOVEStepXMLPMIDimensionalLocation: a location dimension, a distance or angle between two shape elements.
#pragma once
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIDimensionalLocationAdapter.h"
#include "KOVEStepXMLPMI.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIVisualPresentation.h"

// Holds a location dimension's angular flag, angle selection and element list, filled together by
// Initialize on the first getter call. The extension slots answer for the node, the common PMI
// data and the presentation of the same object.
class KOVEStepXMLPMIDimensionalLocation : public KOVEExchangePMIDimensionalLocationAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetElementList(std::vector<KOVIExchangePMIDimensionalLocationElement_var>& elements) override;
  HRESULT IsAngular(bool& angular) override;
  HRESULT GetAngleSelection(KOVUnicodeString& selection) override;

 private:
  HRESULT Initialize();

  bool _initialised = false;
  // False until the reading has succeeded, so it has meaning only together with _initialised.
  bool _angular = false;
  KOVDXUnicodeString _type, _angleSelection, _setId;
  // Holds one element after reading; the list form is what GetElementList hands out.
  std::vector<KOVIExchangePMIDimensionalLocationElement_var> _elements;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMI> _pmi;
  KOVExtensionSlot<KOVEStepXMLPMIVisualPresentation> _presentation;
};
