// KOVStepXMLAlternateProduct: records alternates with their contexts and hands them to the host.
#include "KOVStepXMLAlternateProduct.h"

#include "KOVStepXMLProduct.h"
#include "KOVStepXMLProductInstance.h"
#include "KOVStepXMLServices.h"

namespace {

// Keeps one base part version with the products that may stand in for it, and for each of them the
// objects that say where it applies. AppendAlternate turns nodes into exchange objects and extends
// two parallel lists, which GetAlternates hands out together. The base stays a node and becomes a
// product when GetBaseProduct asks for it.
KOVIExchangeProduct_var ProductOf(KOVStepXMLNode* node) {
  if (!node) return {};
  KOVVar<KOVStepXMLProduct> product;
  product.Attach(KOVStepXMLProduct::GetOrCreateXMLProduct(node));
  return product ? KOVIExchangeProduct_var(static_cast<KOVIExchangeProduct*>(product.get())) : nullptr;
}

KOVIExchangeProductInstance_var InstanceOf(KOVStepXMLNode* node) {
  KOVVar<KOVStepXMLProductInstance> instance;
  instance.Attach(KOVStepXMLProductInstance::GetOrCreateXMLProductInstance(node));
  return instance ? KOVIExchangeProductInstance_var(static_cast<KOVIExchangeProductInstance*>(instance.get()))
                  : nullptr;
}

}  // namespace

KOVStepXMLAlternateProduct::KOVStepXMLAlternateProduct(KOVStepXMLNode* base) : _base(base) {
  // A null base is accepted here, and GetBaseProduct then answers E_FAIL.
  if (base) _tree = base->GetContainer();
}

KOVStepXMLAlternateProduct::~KOVStepXMLAlternateProduct() = default;

HRESULT KOVStepXMLAlternateProduct::AppendAlternate(KOVStepXMLNode* alternate,
                                                    std::vector<KOVStepXMLNode*> contextNodes) {
  KOVIExchangeProduct_var product = ProductOf(alternate);
  if (!product) return E_FAIL;
  std::vector<KOVBaseUnknown_var> context;
  // The context keeps the order of the nodes: an assembly followed by an occurrence gives a
  // product, then an instance. A node that yields no object leaves no gap, so a position alone
  // does not tell the kind.
  for (KOVStepXMLNode* node : contextNodes) {
    if (!node) continue;
    if (KOVStepXMLServices::Equals(node->GetName(), "PartVersion")) {
      if (KOVIExchangeProduct_var assembly = ProductOf(node))
        context.push_back(KOVBaseUnknown_var(static_cast<KOVBaseUnknown*>(assembly.get())));
    } else if (KOVStepXMLServices::Equals(node->GetType(), "NextAssemblyOccurrenceUsage")) {
      if (KOVIExchangeProductInstance_var instance = InstanceOf(node))
        context.push_back(KOVBaseUnknown_var(static_cast<KOVBaseUnknown*>(instance.get())));
    }
  }
  // Both lists grow in the same step, even for an empty context, so entry i of one belongs to
  // entry i of the other.
  _alternates.push_back(product);
  _contexts.push_back(std::move(context));
  return S_OK;
}

HRESULT KOVStepXMLAlternateProduct::GetBaseProduct(KOVIExchangeProduct_var& product) {
  KOVIExchangeProduct_var base = ProductOf(_base);
  if (!base) return E_FAIL;
  product = base;
  return S_OK;
}

HRESULT KOVStepXMLAlternateProduct::GetAlternates(std::vector<KOVIExchangeProduct_var>& alternates,
                                                  std::vector<std::vector<KOVBaseUnknown_var>>& contexts) {
  // With nothing recorded this is a failure, and the caller's lists stay as they were.
  if (_alternates.empty() || _alternates.size() != _contexts.size()) return E_FAIL;
  if (&alternates != &_alternates) alternates = _alternates;
  if (&contexts != &_contexts) contexts = _contexts;
  return S_OK;
}
