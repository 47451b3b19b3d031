// KOVEStepXMLPMIDatumTarget: a datum target (point, line, circle, area and the like) and its id.
#pragma once
#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIDatumTargetAdapter.h"
#include "KOVEStepXMLPMI.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIVisualPresentation.h"

// Presents a datum target as one object whose own interface gives kind and id, while its slots
// answer for the node, the common PMI data and the presentation. Both getters depend on the
// private Initialize, which needs the node to have been set.
class KOVEStepXMLPMIDatumTarget : public KOVEExchangePMIDatumTargetAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetTargetType(KOVUnicodeString& type) override;
  HRESULT GetTargetId(KOVUnicodeString& id) override;

 private:
  HRESULT Initialize();

  bool _initialised = false;
  // Valid only once _initialised is true.
  KOVDXUnicodeString _targetId, _type, _setId;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMI> _pmi;
  KOVExtensionSlot<KOVEStepXMLPMIVisualPresentation> _presentation;
};
