// KOVEStepXMLPMIDimensionalLocationElement: the origin and target of a location dimension, with its values.
#pragma once
#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIDimensionalLocationElementAdapter.h"
#include "KOVEStepXMLPMIDimension.h"
#include "KOVEStepXMLPMISetter.h"

// Holds the two ends of a location dimension, its type and its directed flag as cached fields
// behind one _initialised flag. Two extension slots sit beside them: one for the setter, through
// which an object is given its XML node, and one for the dimension interface.
class KOVEStepXMLPMIDimensionalLocationElement : public KOVEExchangePMIDimensionalLocationElementAdapter {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

  HRESULT GetOrigin(KOVIExchangePMIShapeAspect_var& origin) override;
  HRESULT GetTarget(KOVIExchangePMIShapeAspect_var& target) override;
  HRESULT GetLocationType(KOVUnicodeString& type) override;
  HRESULT IsDirected(bool& directed) override;

 private:
  HRESULT Initialize();

  bool _initialised = false;
  bool _directed = false;
  KOVIExchangePMIShapeAspect_var _origin, _target;
  KOVDXUnicodeString _type, _setId;
  KOVExtensionSlot<KOVEStepXMLPMISetter> _setter;
  KOVExtensionSlot<KOVEStepXMLPMIDimension> _dimension;
};
