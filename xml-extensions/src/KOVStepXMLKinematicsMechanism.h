// KOVStepXMLKinematicsMechanism: one mechanism association as a kinematics mechanism, with its validation properties.
#pragma once
#include <map>

#include "KOVEExchangeKinematicsMechanismAdapter.h"
#include "KOVExchangeValidationPropertiesAdapter.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"

class KOVStepXMLKinematicsMechanism : public KOVEExchangeKinematicsMechanismAdapter,
                                      public KOVExchangeValidationPropertiesAdapter {
  KOV_IMPLEMENTS(KOVStepXMLKinematicsMechanism, KOVIExchangeKinematicsMechanism, KOVIExchangeValidationProperties)
 public:
  // association may be null: every node is then null.
  explicit KOVStepXMLKinematicsMechanism(KOVStepXMLNode* association);

  // Answers the kinematics validation property (codes 33 to 51) of a map read from the file: S_FALSE with 0 for
  // one the map lacks, E_FAIL, value untouched, for a value that is no integer.
  static HRESULT AnswerFrom(const std::map<int, KOVUnicodeString>& properties, int property, int& value);
  // Whether the options ask for kinematics validation properties.
  static bool PropertiesRequested();

  HRESULT GetKinematicsMechanismUid(KOVUnicodeString& uid) override;
  HRESULT GetKinematicsMechanismName(KOVUnicodeString& name) override;
  HRESULT GetBaseLinkPath(std::vector<KOVUnicodeString>& path) override;
  HRESULT GetProductIds(std::vector<KOVUnicodeString>& ids) override;
  HRESULT GetProductId(KOVUnicodeString& id) override;
  HRESULT GetKinematicsJoints(std::vector<KOVIExchangeKinematicsJoint_var>& joints) override;

  // The validation properties of the mechanism node; the first argument is not used.
  HRESULT GetVPFromNode(void* element, NameProperty property, int& value) override;
  using KOVExchangeValidationPropertiesAdapter::GetVPFromNode;

  KOVStepXMLNode* GetPartView() const { return _partView; }

 protected:
  ~KOVStepXMLKinematicsMechanism() override = default;

 private:
  KOVStepXMLNode* _mechanism = nullptr;
  KOVStepXMLNode* _baseLink = nullptr;
  KOVStepXMLNode* _partView = nullptr;
  KOVStepXMLNode* _part = nullptr;
  // The tree the nodes live in, kept while the object is held.
  KOVVar<KOVStepXMLNodeContainer> _tree;
  bool _propertiesLoaded = false;
  std::map<int, KOVUnicodeString> _properties;
};
