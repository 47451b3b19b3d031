// KOVStepXMLConfigModel: the file's top "ProductConcept", presented as a configuration model.
#pragma once
#include "KOVIExchangeConfigModel.h"
#include "KOVStepXMLBaseObject.h"

class KOVStepXMLConfigModel : public KOVStepXMLBaseObject, public KOVIExchangeConfigModel {
  KOV_EXTENDS(KOVStepXMLConfigModel, KOVStepXMLBaseObject, KOVIExchangeConfigModel)
 public:
  explicit KOVStepXMLConfigModel(KOVStepXMLNode* node) : KOVStepXMLBaseObject(node) {}

  HRESULT GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                        KOVUnicodeString& name) override;
  // One new version per "ProductClassRelationship" of type "hierarchy" that names a related concept, in order.
  HRESULT GetVersions(KOVListValKOVIExchangeConfigModelVersion_var& versions) override;

 protected:
  ~KOVStepXMLConfigModel() override = default;
};
