// KOVEStepXMLPMIDerivedShapeAspect: a shape element derived from others (a centre, an extension, a group).
#pragma once
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIDerivedShapeAspectAdapter.h"
#include "KOVEStepXMLPMISetter.h"
#include "KOVEStepXMLPMIShapeAspectExt.h"

// Joins a derived shape aspect's own interface with the setter and the general shape aspect
// extension in one object. Its component list is filled on first use, and filling it relies on the
// object answering for KOVIExchangePMIShapeAspect.
class KOVEStepXMLPMIDerivedShapeAspect : public KOVEExchangePMIDerivedShapeAspectAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetComponentList(std::vector<KOVIExchangePMIShapeAspect_var>& components) override;

 private:
  HRESULT Initialize();

  bool _initialised = false;
  // Stays empty for a shape aspect that is not composite, so an empty list does not mean that
  // nothing was read.
  std::vector<KOVIExchangePMIShapeAspect_var> _components;
  KOVDXUnicodeString _setId;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMIShapeAspectExt> _shapeAspect;
};
