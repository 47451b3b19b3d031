// KOVStepXMLConfigVariantClass: one category of options, presented as a class of variants.
#pragma once
#include "KOVIExchangeConfigVariantClass.h"
#include "KOVStepXMLBaseObject.h"

class KOVStepXMLConfigVariantClass : public KOVStepXMLBaseObject, public KOVIExchangeConfigVariantClass {
  KOV_EXTENDS(KOVStepXMLConfigVariantClass, KOVStepXMLBaseObject, KOVIExchangeConfigVariantClass)
 public:
  // A class without node stands for an assignment that names no category: it answers E_FAIL.
  explicit KOVStepXMLConfigVariantClass(KOVStepXMLNode* node) : KOVStepXMLBaseObject(node) {}

  // Exclusive unless the category says "ImplicitExclusiveCondition" false.
  HRESULT GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                        KOVUnicodeString& name, KOVUnicodeString& unused, bool& exclusive) override;
  HRESULT GetIdentifier(KOVUnicodeString& id) override;
  // One new link per option of the category, in order.
  HRESULT GetVariantRelationships(KOVListValKOVIExchangeConfigVariantRelationship_var& relationships) override;

 protected:
  ~KOVStepXMLConfigVariantClass() override = default;
};
