// KOVStepRepresentation: the product-structure representation of a Part 21 document, handing out its root product.
#pragma once
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeRepresentation.h"

class KOVStepSdaiLink;

class KOVStepRepresentation : public KOVIExchangeRepresentation, public KOVIExchangeProductRepresentation {
  KOV_IMPLEMENTS(KOVStepRepresentation, KOVIExchangeRepresentation, KOVIExchangeProductRepresentation)
 public:
  // The link is borrowed: the input document that owns it outlives the representation.
  KOVStepRepresentation(int rootRank, KOVStepSdaiLink* link);

  // A new product object on every call; E_FAIL without a root.
  HRESULT GetRootProducts(KOVListValKOVIExchangeProduct_var& products) override;
  // The representation gives the host no type and no name.
  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;

  int GetRootRank() const { return _RootRank; }

 protected:
  ~KOVStepRepresentation() override;

 private:
  int _RootRank;
  KOVStepSdaiLink* _SdaiLink;
};
