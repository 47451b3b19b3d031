// KOVStepAssemblyProducts: selects the product definitions of a file and records one product for each.
#pragma once
#include <vector>

#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;
class KOVStepSdaiAssembly;

class KOVStepAssemblyProducts {
 public:
  explicit KOVStepAssemblyProducts(KOVStepSdaiAssembly& builder) : _builder(builder) {}

  // The product definitions that stand for products (not those of composite-only products); E_FAIL when none.
  HRESULT GetProductDefinitions(DXSdaiModel* model, std::vector<DXSdaiAppInstance*>& definitions);
  // One product record per definition (definitions of one formation share a record); duplicated ids are renamed.
  HRESULT BuildProducts(const std::vector<DXSdaiAppInstance*>& definitions, const KOVUnicodeString& defaultName);
  // A product of its own for a representation no product lists; answers its rank.
  int RecordProductFromRepresentation(DXSdaiAppInstance* representation);
  // The attributes of a file's single PRODUCT: 1; otherwise 0 with the first record's name as id.
  int GetPartAttributes(KOVUnicodeString& id, KOVUnicodeString& name, KOVUnicodeString& version,
                        KOVUnicodeString& description, int& makeOrBuy);

 private:
  KOVStepSdaiAssembly& _builder;
};
