// KOVEStepXMLPMIDimensionalSize: a size dimension (diameter, radius, angle, curve length, edge, thickness).
#pragma once
#include "KOVEExchangePMIDimensionalSizeAdapter.h"
#include "KOVEStepXMLPMI.h"
#include "KOVEStepXMLPMIDimension.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIVisualPresentation.h"

class KOVEStepXMLPMIDimensionalSize : public KOVEExchangePMIDimensionalSizeAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetSizeType(KOVUnicodeString& type) override;
  HRESULT IsAngular(bool& angular) override;
  HRESULT GetAngleSelection(KOVUnicodeString& selection) override;

  // The angle selection of an angular dimension node; E_FAIL when it has no AngleSelection child.
  static HRESULT ReadAngleSelection(const KOVStepXMLNode* node, KOVUnicodeString& selection);

 private:
  HRESULT Initialize();

  bool _initialised = false;
  KOVUnicodeString _type;
  bool _angular = false;
  KOVUnicodeString _angleSelection;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMI> _pmi;
  KOVExtensionSlot<KOVEStepXMLPMIDimension> _dimension;
  KOVExtensionSlot<KOVEStepXMLPMIVisualPresentation> _presentation;
};
