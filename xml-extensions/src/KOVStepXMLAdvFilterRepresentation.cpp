// KOVStepXMLAdvFilterRepresentation: reads each product configuration into a filter on its design product.
#include "KOVStepXMLAdvFilterRepresentation.h"

#include "KOVEExchangeAdvancedFilter.h"
#include "KOVStepXMLProduct.h"
#include "KOVStepXMLServices.h"
#include "KOVTrace.h"

namespace {

// Turns product configuration nodes into advanced filters. Init walks the nodes in order, asks
// each for a name and a design product, reads its effectivities as criteria and adds the finished
// filter to the list that GetAdvancedFilters copies out. InitRepresentation is the untyped way
// into Init, and one of the two has to run first, as the list starts empty.
void TraceSkipped(const KOVStepXMLNode* node, const char* why) {
  GetStepTrace()->TraPut(2, "<W> KOVStepXMLAdvFilterRepresentation: configuration %s %s; no filter made\n",
                         node->uid.str().c_str(), why);
}

}  // namespace

HRESULT KOVStepXMLAdvFilterRepresentation::Init(const std::vector<KOVStepXMLNode*>* configurations) {
  if (!configurations) return E_INVALIDARG;
  size_t skipped = 0;
  for (KOVStepXMLNode* node : *configurations) {
    // A null entry is passed over without a trace and is not counted, so it does not turn the
    // answer into S_FALSE.
    if (!node) continue;
    const KOVUnicodeString name = node->GetAttribute("Name");
    if (name.IsNull()) {
      TraceSkipped(node, "has no name");
      ++skipped;
      continue;
    }
    KOVStepXMLNode* design = nullptr;
    // The result code is not looked at: the test on the design node below decides.
    KOVStepXMLServices::GetNodeByPath(node, {"ProductDesignAssociation", "AssociatedDesign"}, design);
    KOVIExchangeProduct_var product;
    if (design) {
      KOVVar<KOVStepXMLProduct> xmlProduct;
      xmlProduct.Attach(KOVStepXMLProduct::GetOrCreateXMLProduct(design));
      if (xmlProduct) product = KOVIExchangeProduct_var(static_cast<KOVIExchangeProduct*>(xmlProduct.get()));
    }
    if (!product) {
      TraceSkipped(node, "names no design product");
      ++skipped;
      continue;
    }
    // Without configurations enabled the effectivities are not read: the criteria stay empty.
    KOVListValKOVIExchangeEffectivityElement_var effectivities;
    KOVStepXMLServices::ReadEffectivities(node, effectivities);
    std::vector<KOVIExchangeEffectivityElement_var> criteria(effectivities.begin(), effectivities.end());

    KOVVar<KOVEExchangeAdvancedFilter> filter;
    filter.Attach(new KOVEExchangeAdvancedFilter(node->GetIdentifier(), name, node->GetAttribute("Description")));
    filter->UpdateReferencedObject({KOVUnicodeString(), KOVUnicodeString(), product});
    filter->SetConfigurationCriteria(criteria);
    KOVIExchangeAdvancedFilter_var handle(static_cast<KOVIExchangeAdvancedFilter*>(filter.get()));
    // Filters are added behind those already held, so a second Init keeps the ones of the first.
    if (handle) _filters.push_back(handle);
  }
  // Three nodes of which one has no name give two filters and S_FALSE, which SUCCEEDED still
  // accepts.
  return skipped ? S_FALSE : S_OK;
}

HRESULT KOVStepXMLAdvFilterRepresentation::InitRepresentation(void* source) {
  // The cast cannot be checked, so the caller must pass exactly this vector type. A null pointer
  // goes through and gives E_INVALIDARG.
  return Init(static_cast<const std::vector<KOVStepXMLNode*>*>(source));
}

HRESULT KOVStepXMLAdvFilterRepresentation::GetRepresentationType(KOVUnicodeString& type) {
  type = "AdvFilterRepresentation";
  return S_OK;
}

HRESULT KOVStepXMLAdvFilterRepresentation::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepXMLAdvFilterRepresentation::GetAdvancedFilters(std::vector<KOVIExchangeAdvancedFilter_var>& filters) {
  filters = _filters;
  return S_OK;
}
