// KOVEStepXMLPMI: the extension that every semantic PMI item answers: name, id, type text, shape aspects, context.
#pragma once
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIAdapter.h"
#include "KOVExtension.h"

class KOVEStepXMLPMI : public KOVExtension<KOVEExchangePMIAdapter> {
 public:
  using KOVExtension::KOVExtension;

  HRESULT GetPMIName(KOVUnicodeString& name) override;
  HRESULT GetPMIDescription(KOVUnicodeString& description) override;
  HRESULT GetPMIID(KOVUnicodeString& id) override;
  HRESULT GetPMIType(KOVUnicodeString& type) override;
  HRESULT GetPMIShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) override;
  HRESULT GetPMIContext(KOVUnicodeString& name, KOVUnicodeString& description, KOVUnicodeString& identifier,
                        KOVUnicodeString& key) override;

  // The display text of a node type ("PositionTolerance" gives "Position"); empty for a type without one.
  static KOVUnicodeString TypeText(const KOVUnicodeString& type);

 private:
  // S_FALSE when already done; E_FAIL, nothing kept, when the object has no node.
  HRESULT Initialize();

  bool _initialised = false;
  std::vector<KOVIExchangePMIShapeAspect_var> _shapeAspects;
  KOVDXUnicodeString _name, _id, _typeText, _description, _contextId, _setId;
};
