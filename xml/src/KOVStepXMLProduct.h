// KOVStepXMLProduct: the exchange product of one "PartVersion" node: its instances, its file and its document.
#pragma once
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeProduct.h"
#include "KOVIExchangeProductDocuments.h"
#include "KOVStepXMLObject.h"

class KOVStepXMLProduct : public KOVStepXMLObject, public KOVIExchangeProduct, public KOVIExchangeProductDocuments {
  KOV_IMPLEMENTS(KOVStepXMLProduct, KOVIExchangeProduct, KOVIExchangeProductDocuments,
                 KOVIExchangeProductWithExtension)
 public:
  explicit KOVStepXMLProduct(KOVStepXMLNode* node);

  // The product of the node, the same object for every caller while it lives; a new one for a null node.
  // The caller holds one reference; null when the node caches an object of another class.
  static KOVStepXMLProduct* GetOrCreateXMLProduct(KOVStepXMLNode* node);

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

  // KOVIExchangeProductDocuments: new documents on every call, one per assigned document.
  HRESULT GetDocuments(KOVListValKOVIExchangeInputDocument_var& documents) override;

  using KOVStepXMLObject::FillExtensions;
  void FillExtensions() override;

 protected:
  ~KOVStepXMLProduct() override;

 private:
  KOVStepXMLNode* PartView() const;

  KOVIExchangeInputDocument_var _document;
  KOVListValKOVIExchangeProductInstance_var _instances;
  bool _instancesBuilt = false;
};
