// KOVStepXMLAlternateProduct: the alternates a file declares for one base "PartVersion", each with its context.
#pragma once
#include <vector>

#include "KOVIExchangeAlternateProduct.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"

class KOVStepXMLAlternateProduct : public KOVIExchangeAlternateProduct {
  KOV_IMPLEMENTS(KOVStepXMLAlternateProduct, KOVIExchangeAlternateProduct)
 public:
  explicit KOVStepXMLAlternateProduct(KOVStepXMLNode* base);

  // Records the product of the alternate part version with the exchange objects of the context nodes: a
  // "PartVersion" gives its product, an occurrence typed "NextAssemblyOccurrenceUsage" its product instance, any
  // other node nothing. E_FAIL, nothing recorded, when the alternate gives no product.
  HRESULT AppendAlternate(KOVStepXMLNode* alternate, std::vector<KOVStepXMLNode*> contextNodes);

  HRESULT GetBaseProduct(KOVIExchangeProduct_var& product) override;
  HRESULT GetAlternates(std::vector<KOVIExchangeProduct_var>& alternates,
                        std::vector<std::vector<KOVBaseUnknown_var>>& contexts) override;

  KOVStepXMLNode* GetBase() const { return _base; }

 protected:
  ~KOVStepXMLAlternateProduct() override;

 private:
  KOVStepXMLNode* _base;
  std::vector<KOVIExchangeProduct_var> _alternates;
  std::vector<std::vector<KOVBaseUnknown_var>> _contexts;  // parallel to the alternates
  // The node above is the tree's: the record keeps the tree alive while it lives.
  KOVVar<KOVStepXMLNodeContainer> _tree;
};
