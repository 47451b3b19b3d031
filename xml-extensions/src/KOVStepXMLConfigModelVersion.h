// KOVStepXMLConfigModelVersion: a "ProductConcept" that a "hierarchy" relationship makes a version of the model.
#pragma once
#include "KOVIExchangeConfigModelVersion.h"
#include "KOVStepXMLBaseObject.h"

class KOVStepXMLConfigModelVersion : public KOVStepXMLBaseObject, public KOVIExchangeConfigModelVersion {
  KOV_EXTENDS(KOVStepXMLConfigModelVersion, KOVStepXMLBaseObject, KOVIExchangeConfigModelVersion)
 public:
  explicit KOVStepXMLConfigModelVersion(KOVStepXMLNode* node) : KOVStepXMLBaseObject(node) {}

  HRESULT GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                        KOVUnicodeString& name) override;
  // One new object per category assignment of the concept, in order.
  HRESULT GetVariantClassRelationships(
      KOVListValKOVIExchangeConfigVariantClassRelationship_var& relationships) override;

 protected:
  ~KOVStepXMLConfigModelVersion() override = default;
};
