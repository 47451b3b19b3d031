// KOVStepXMLKinematicsRepresentation: the representation "KinematicsRepresentation", one mechanism per association.
#pragma once
#include <map>
#include <vector>

#include "KOVEExchangeKinematicsRepresentationAdapter.h"
#include "KOVExchangeValidationPropertiesAdapter.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVIExchangeRepresentationInit.h"
#include "KOVStepXMLNode.h"

class KOVStepXMLKinematicsRepresentation : public KOVEExchangeKinematicsRepresentationAdapter,
                                           public KOVIExchangeRepresentation,
                                           public KOVIExchangeRepresentationInit,
                                           public KOVExchangeValidationPropertiesAdapter {
  KOV_IMPLEMENTS(KOVStepXMLKinematicsRepresentation, KOVIExchangeKinematicsRepresentation, KOVIExchangeRepresentation,
                 KOVIExchangeRepresentationInit, KOVIExchangeValidationProperties)
 public:
  KOVStepXMLKinematicsRepresentation() = default;

  // E_INVALIDARG for a null list; an association listed again (a reference to it) makes no second mechanism.
  HRESULT Init(const std::vector<KOVStepXMLNode*>* associations);

  HRESULT GetKinematicsMechanisms(std::vector<KOVIExchangeKinematicsMechanism_var>& mechanisms) override;
  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;
  // source: a const std::vector<KOVStepXMLNode*>*, as Init.
  HRESULT InitRepresentation(void* source) override;

  // node: the product id (a const KOVUnicodeString*) whose part view's properties are asked for.
  HRESULT GetVPFromNode(void* node, NameProperty property, int& value) override;
  using KOVExchangeValidationPropertiesAdapter::GetVPFromNode;

 protected:
  ~KOVStepXMLKinematicsRepresentation() override = default;

 private:
  std::vector<KOVIExchangeKinematicsMechanism_var> _mechanisms;
  std::map<KOVUnicodeString, KOVStepXMLNode*> _partViews;
  std::map<KOVUnicodeString, std::map<int, KOVUnicodeString>> _properties;
};
