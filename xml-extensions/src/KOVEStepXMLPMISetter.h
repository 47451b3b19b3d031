// KOVEStepXMLPMISetter: the extension through which a semantic PMI object learns the XML node it reads.
#pragma once
#include "KOVExtension.h"
#include "KOVIExchangePMISetter.h"

class KOVEStepXMLPMISetter : public KOVExtension<KOVIExchangePMISetter> {
 public:
  using KOVExtension::KOVExtension;

  HRESULT SetNode(KOVStepXMLNode* node) override;
  KOVStepXMLNode* GetNode() override { return _node; }

  // The node of an object that answers the setter; null when it has none yet.
  static KOVStepXMLNode* NodeOf(KOVBaseUnknown* object);
  // Hands the node to an object; E_FAIL when it has no setter or refuses the node.
  static HRESULT GiveNode(KOVBaseUnknown* object, KOVStepXMLNode* node);

 private:
  KOVStepXMLNode* _node = nullptr;
};
