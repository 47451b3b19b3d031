// KOVStepXMLRepresentation: one root, all roots, or a synthetic assembly of the roots.
#include "KOVStepXMLRepresentation.h"

#include <memory>

#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVStepXMLProduct.h"
#include "KOVStepXMLProductInstance.h"

namespace {

// Turns the root nodes of one tree into exchange products. Init only stores the roots and a
// reference to their container; the first GetRootProducts call runs BuildProducts, which fills the
// list that later calls append again. Calling Init again drops that list and makes the next
// question build it anew.
KOVIExchangeProduct_var ProductOf(KOVStepXMLNode* node) {
  KOVVar<KOVStepXMLProduct> product;
  product.Attach(KOVStepXMLProduct::GetOrCreateXMLProduct(node));
  return product ? KOVIExchangeProduct_var(static_cast<KOVIExchangeProduct*>(product.get())) : nullptr;
}

bool MultiRoot() {
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  if (!options) return false;
  KOVListValKOVUnicodeString names, values;
  options->GetAllOptions(names, values);
  // The lists are indexed from 1 and read in pairs up to the end of the shorter one. The first
  // entry with the name decides, whatever a later one says.
  for (int i = 1; i <= names.Size() && i <= values.Size(); ++i)
    if (names[i] == KOVUnicodeString("MultiRoot")) return values[i] == KOVUnicodeString("True");
  return false;
}

}  // namespace

KOVStepXMLRepresentation::~KOVStepXMLRepresentation() {
  // The products were made from the tree's nodes, so they are let go before the reference to its
  // container.
  _products.RemoveAll();
  _tree = nullptr;
}

HRESULT KOVStepXMLRepresentation::Init(const std::vector<KOVStepXMLNode*>& roots) {
  _roots = roots;
  _tree = nullptr;
  // Null roots are passed over, and only the first real root's container is held, so the roots
  // have to belong to one tree.
  for (KOVStepXMLNode* root : _roots)
    if (root) {
      _tree = root->GetContainer();
      break;
    }
  _products.RemoveAll();
  _built = false;
  return S_OK;
}

void KOVStepXMLRepresentation::BuildProducts() {
  // Set before the early returns, so that an empty root list or a failed assembly is not tried
  // again until Init clears the flag.
  _built = true;
  const size_t n = _roots.size();
  if (n == 0) return;
  if (n == 1 || MultiRoot()) {
    for (KOVStepXMLNode* root : _roots)
      if (KOVIExchangeProduct_var product = ProductOf(root)) _products.Append(product);
    return;
  }
  KOVVar<KOVStepXMLProduct> assembly;
  assembly.Attach(KOVStepXMLProduct::GetOrCreateXMLProduct(nullptr));
  if (!assembly) return;
  // With three roots the assembly gets three AddInstance calls, in root order, and _products ends
  // with one entry.
  for (KOVStepXMLNode* root : _roots) {
    KOVVar<KOVStepXMLProductInstance> instance;
    instance.Attach(KOVStepXMLProductInstance::GetOrCreateXMLProductInstance(nullptr));
    KOVIExchangeProductInstance_var handle;
    if (instance) {
      KOVIExchangeProduct_var product = ProductOf(root);
      instance->SetReferenceProduct(product);
      instance->SetTransformation(std::make_unique<KOVMathTransformation>());
      handle = KOVIExchangeProductInstance_var(static_cast<KOVIExchangeProductInstance*>(instance.get()));
    }
    assembly->AddInstance(handle);
  }
  _products.Append(KOVIExchangeProduct_var(static_cast<KOVIExchangeProduct*>(assembly.get())));
}

HRESULT KOVStepXMLRepresentation::GetRepresentationType(KOVUnicodeString& type) {
  type = "ProductStructureRepresentation";
  return S_OK;
}

HRESULT KOVStepXMLRepresentation::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepXMLRepresentation::GetRootProducts(KOVListValKOVIExchangeProduct_var& products) {
  if (!_built) BuildProducts();
  products.Append(_products);
  return S_OK;
}
