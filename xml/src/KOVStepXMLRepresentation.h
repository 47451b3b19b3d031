// KOVStepXMLRepresentation: the product structure of an AP242 XML file: its root products, or one assembly of them.
#pragma once
#include <vector>

#include "KOVIExchangeProduct.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVStepXMLNode.h"
#include "KOVVar.h"

class KOVStepXMLNodeContainer;

class KOVStepXMLRepresentation : public KOVIExchangeRepresentation, public KOVIExchangeProductRepresentation {
  KOV_IMPLEMENTS(KOVStepXMLRepresentation, KOVIExchangeRepresentation, KOVIExchangeProductRepresentation)
 public:
  KOVStepXMLRepresentation() = default;

  // One root gives its product; several give them all with the option "MultiRoot" = "True", else one
  // "Assy_Root" product placing each at the identity. The products are made on the first question, so
  // that a tree nobody asks about holds no objects.
  HRESULT Init(const std::vector<KOVStepXMLNode*>& roots);

  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;
  // Appends the products; the same objects on every call.
  HRESULT GetRootProducts(KOVListValKOVIExchangeProduct_var& products) override;

 protected:
  ~KOVStepXMLRepresentation() override;

 private:
  void BuildProducts();

  std::vector<KOVStepXMLNode*> _roots;
  KOVVar<KOVStepXMLNodeContainer> _tree;
  bool _built = false;
  KOVListValKOVIExchangeProduct_var _products;
};
