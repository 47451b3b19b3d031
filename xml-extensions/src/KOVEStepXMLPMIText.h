// KOVEStepXMLPMIText: a semantic text, the values of one "semantic text" property definition joined.
#pragma once
#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMITextAdapter.h"
#include "KOVEStepXMLPMI.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIVisualPresentation.h"

// An exchange text whose string is fetched on first demand and kept from then on, while three
// extension slots answer for the setter, the PMI and its presentation.
class KOVEStepXMLPMIText : public KOVEExchangePMITextAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetText(KOVUnicodeString& text) override;

 private:
  HRESULT Initialize();

  // Turns true together with the two strings below, so while it is false they hold nothing usable.
  bool _initialised = false;
  KOVDXUnicodeString _text;
  KOVDXUnicodeString _setId;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMI> _pmi;
  KOVExtensionSlot<KOVEStepXMLPMIVisualPresentation> _presentation;
};
