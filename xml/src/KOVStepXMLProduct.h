// KOVStepXMLProduct: the exchange product of one "PartVersion" node: its instances, its file and its document.
#pragma once
#include "KOVExchangePLMObjectAdapter.h"
#include "KOVExchangeValidationPropertiesAdapter.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeProduct.h"
#include "KOVIExchangeProductDocuments.h"
#include "KOVIExchangeProductLifeCycle.h"
#include "KOVIExchangeProductTmp.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVStepXMLObject.h"

// The PDM answers are read from the tree at every call: nothing of them is kept.
class KOVStepXMLProduct : public KOVStepXMLObject,
                          public KOVIExchangeProduct,
                          public KOVIExchangeProductDocuments,
                          public KOVIExchangeProductTmp,
                          public KOVExchangePLMObjectAdapter,
                          public KOVIExchangePLMProperties,
                          public KOVIExchangeUserProperties,
                          public KOVIExchangeProductLifeCycle,
                          public KOVExchangeValidationPropertiesAdapter {
  KOV_IMPLEMENTS(KOVStepXMLProduct, KOVIExchangeProduct, KOVIExchangeProductDocuments, KOVIExchangeProductTmp,
                 KOVIExchangeProductWithExtension, KOVIExchangePLMObject, KOVIExchangePLMProperties,
                 KOVIExchangeUserProperties, KOVIExchangeProductLifeCycle, KOVIExchangeValidationProperties)
 public:
  explicit KOVStepXMLProduct(KOVStepXMLNode* node);

  // The product of the node, the same object for every caller while it lives; a new one for a null node.
  // The caller holds one reference; null when the node caches an object of another class.
  static KOVStepXMLProduct* GetOrCreateXMLProduct(KOVStepXMLNode* node);

  // The relationships that place parts in the first view of the part version, alternatives left out, in file order.
  static void GetPlacingRelationships(KOVStepXMLNode* partVersion, std::vector<KOVStepXMLNode*>& relationships);

  // Appends the instance and marks the instance list built; the handle is consumed.
  void AddInstance(KOVIExchangeProductInstance_var& instance);

  // KOVIExchangeProduct
  HRESULT GetDocument(KOVIExchangeInputDocument_var& document) override;
  // S_OK with an existing file, S_FALSE with the first missing file of a known kind, E_FAIL otherwise.
  HRESULT GetFilePath(KOVUnicodeString& path) override;
  HRESULT GetUID(int& uid) override;
  HRESULT GetInstanceList(KOVListValKOVIExchangeProductInstance_var& instances) override;
  HRESULT GetProductAttributes(KOVUnicodeString& name, KOVUnicodeString& version, KOVUnicodeString& productName,
                               KOVUnicodeString& description, KOVUnicodeString& externalName,
                               SourceTypes& source) override;

  // KOVIExchangeProductTmp: one mechanism reader per mechanism association of the view, made on the first question.
  HRESULT GetMechanismRepresentations(KOVListValKOVIExchangeRepresentation_var& mechanisms) override;

  // KOVIExchangeProductDocuments: new documents on every call, one per assigned document.
  HRESULT GetDocuments(KOVListValKOVIExchangeInputDocument_var& documents) override;

  // KOVIExchangePLMObject: the owners of the version and the project of its view.
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // KOVIExchangePLMProperties
  HRESULT GetPLMObjectAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                 KOVListValKOVUnicodeString& types) override;
  HRESULT GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString& list) override;

  // KOVIExchangeUserProperties: the view's user-defined attributes, the lists replaced when it has any.
  HRESULT GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                            KOVListValKOVUnicodeString& types, KOVListValKOVUnicodeString& valuesWithUnit,
                            KOVListValKOVUnicodeString& unitNames) override;

  // KOVIExchangeProductLifeCycle
  HRESULT GetVersionIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                KOVListValKOVUnicodeString& contexts) override;
  HRESULT GetProductIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                KOVListValKOVUnicodeString& contexts) override;
  HRESULT GetProductName(KOVUnicodeString& name) override;
  HRESULT GetVersionId(KOVUnicodeString& version) override;
  HRESULT GetVersionRank(int& rank) override;
  HRESULT GetCreationDate(KOVUnicodeString& date) override;
  HRESULT GetModificationDate(KOVUnicodeString& date) override;
  HRESULT GetApprovalStatus(KOVUnicodeString& status) override;
  HRESULT GetLifeCycleAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // KOVIExchangeValidationProperties, when the options ask for assembly properties: the number of children and
  // the notional solids centroid in millimetres that the file states for the view (S_FALSE when it states none).
  HRESULT GetVPFromNode(void* node, NameProperty property, double& x, double& y, double& z) override;
  HRESULT GetVPFromNode(void* node, NameProperty property, int& value) override;
  using KOVExchangeValidationPropertiesAdapter::GetVPFromNode;

  using KOVStepXMLObject::FillExtensions;
  void FillExtensions() override;

 protected:
  ~KOVStepXMLProduct() override;

 private:
  KOVStepXMLNode* PartView() const;
  KOVStepXMLNode* Part() const;

  KOVIExchangeInputDocument_var _document;
  KOVListValKOVIExchangeProductInstance_var _instances;
  bool _instancesBuilt = false;
  KOVListValKOVIExchangeRepresentation_var _mechanisms;
  bool _mechanismsBuilt = false;
};
