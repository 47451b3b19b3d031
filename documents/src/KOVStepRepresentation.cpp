// KOVStepRepresentation: the product-structure representation of a Part 21 document.
#include "KOVStepRepresentation.h"

#include "KOVStepProduct.h"

KOVStepRepresentation::KOVStepRepresentation(int rootRank, KOVStepSdaiLink* link)
    : _RootRank(rootRank), _SdaiLink(link) {}

// The link is cleared and not deleted, as it is borrowed.
KOVStepRepresentation::~KOVStepRepresentation() {
  _RootRank = -1;
  _SdaiLink = nullptr;
}

// Rank -1 is what the link answers when it has no builder. The product is appended, so entries
// already in the list stay.
HRESULT KOVStepRepresentation::GetRootProducts(KOVListValKOVIExchangeProduct_var& products) {
  if (_RootRank == -1) return E_FAIL;
  KOVIExchangeProduct_var product;
  product.Attach(new KOVStepProduct(_RootRank, _SdaiLink));
  products.Append(product);
  return S_OK;
}

// Fails without touching the output.
HRESULT KOVStepRepresentation::GetRepresentationType(KOVUnicodeString&) { return E_FAIL; }

HRESULT KOVStepRepresentation::GetRepresentationName(KOVUnicodeString&) { return E_FAIL; }
