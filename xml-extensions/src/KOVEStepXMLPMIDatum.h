// KOVEStepXMLPMIDatum: a datum with its letter, its datum feature and its targets.
#pragma once
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIDatumAdapter.h"
#include "KOVEStepXMLPMI.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIVisualPresentation.h"

class KOVEStepXMLPMIDatum : public KOVEExchangePMIDatumAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetIdentification(KOVUnicodeString& identification) override;
  // S_FALSE, with a null feature, when no datum feature names the datum.
  HRESULT GetDatumFeature(KOVIExchangePMIShapeAspect_var& feature) override;
  // Fills the list and answers E_NOTIMPL, as hosts of this interface expect.
  HRESULT GetDatumTargetList(std::vector<KOVIExchangePMIDatumTarget_var>& targets) override;

 private:
  HRESULT Initialize();

  bool _initialised = false;
  KOVDXUnicodeString _identification, _id;
  std::vector<KOVIExchangePMIDatumTarget_var> _targets;
  KOVDXUnicodeString _setId;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMI> _pmi;
  KOVExtensionSlot<KOVEStepXMLPMIVisualPresentation> _presentation;
};
