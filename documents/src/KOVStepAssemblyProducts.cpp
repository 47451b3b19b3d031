// KOVStepAssemblyProducts: product definitions, product records, duplicates and the attributes of a part file.
#include "KOVStepAssemblyProducts.h"

#include <unordered_map>
#include <unordered_set>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVEnvironment.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiAssembly.h"

namespace {

// Membership in one of these categories leaves a product out of the structure, unless another
// category also lists it.
const char* const kCompositeCategories[] = {"ply_laminate",       "composite_assembly", "ply",
                                            "ply_piece",          "processed_core",     "isotropic_material",
                                            "anisotropic_material", "document"};

// A NUL character ends a text for many hosts: a text of a product that holds one is named in a warning.
void WarnOfNul(DXSdaiAppInstance* instance, const char* attribute, const KOVUnicodeString& text) {
  // The search runs on the whole std::string, which can hold characters after a NUL. The text is
  // only reported, not changed.
  if (text.str().find('\0') == std::string::npos) return;
  KOVStepPutWarning("KOVStepMsg.Imp.NulInText", {KOVUnicodeString(instance->GetLabel()), KOVUnicodeString(attribute)});
}

}  // namespace

HRESULT KOVStepAssemblyProducts::GetProductDefinitions(DXSdaiModel* m, std::vector<DXSdaiAppInstance*>& definitions) {
  definitions.clear();
  if (!m) return E_FAIL;
  // Two sets are needed because several categories can list one product, in any order; the
  // decision waits until all categories are read.
  std::unordered_set<DXSdaiAppInstance*> composite, other;
  for (DXSdaiAppInstance* category : KOVSdaiRead::Extent(m, "PRODUCT_RELATED_PRODUCT_CATEGORY")) {
    if (!category) continue;
    KOVUnicodeString name = KOVSdaiRead::Text(category, "NAME");
    bool isComposite = false;
    for (const char* c : kCompositeCategories)
      if (name.Compare(c) > 0) isComposite = true;
    for (DXSdaiAppInstance* product : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(category, "PRODUCTS")))
      if (product) (isComposite ? composite : other).insert(product);
  }
  for (DXSdaiAppInstance* definition : KOVSdaiRead::Extent(m, "PRODUCT_DEFINITION")) {
    if (!definition) continue;
    const std::string& type = definition->GetTypeName();
    if (type == "COMPOSITE_ASSEMBLY_SEQUENCE_DEFINITION" || type == "COMPOSITE_ASSEMBLY_TABLE") continue;
    // BuildProducts fails as a whole on a definition without formation or product, so such
    // definitions are dropped here.
    DXSdaiAppInstance* formation = KOVSdaiRead::Instance(definition, "FORMATION");
    DXSdaiAppInstance* product = formation ? KOVSdaiRead::Instance(formation, "OF_PRODUCT") : nullptr;
    if (!product) continue;
    // A product listed under "ply" alone is dropped; one listed under "ply" and under a category
    // outside the table stays, and so does one no category lists.
    if (composite.count(product) && !other.count(product)) continue;
    definitions.push_back(definition);
  }
  return definitions.empty() ? E_FAIL : S_OK;
}

// Names are the key: a repeated name means either a further definition of a known formation, which
// joins that record, or another product, which is renamed. An E_FAIL inside the loop keeps the
// records added so far.
HRESULT KOVStepAssemblyProducts::BuildProducts(const std::vector<DXSdaiAppInstance*>& definitions,
                                               const KOVUnicodeString& defaultName) {
  KOVStepSdaiAssembly& b = _builder;
  KOVUnicodeString prefix;
  if (const char* p = KOVGetEnv("KOVDXSTEPPrefix")) prefix = p;
  b.definitionToProduct.clear();
  int duplicates = 0;
  bool reported = false;
  std::unordered_map<KOVUnicodeString, int> byName;

  for (DXSdaiAppInstance* definition : definitions) {
    if (!definition) return E_FAIL;
    DXSdaiAppInstance* formation = KOVSdaiRead::Instance(definition, "FORMATION");
    if (!formation) return E_FAIL;
    DXSdaiAppInstance* product = KOVSdaiRead::Instance(formation, "OF_PRODUCT");
    if (!product) return E_FAIL;

    KOVUnicodeString name = KOVSdaiRead::Text(product, "ID");
    if (name.IsNull()) name = defaultName;
    // The prefix goes on before the lookup, so the keys of byName carry it, and a default name
    // gets it too.
    if (!prefix.IsNull()) name = prefix + name;
    std::uint64_t formationNumber = formation->GetId();

    auto found = byName.find(name);
    if (found != byName.end()) {
      KOVStpAsmProd& known = b.products[found->second];
      if (known.formationNumber == formationNumber) {
        // On the first merge the single definition moves into the list and its pointer is cleared.
        // Definitions D1, D2, D3 of one formation give the list D2, D1, D3. A null
        // productDefinition thus marks a merged record, for which TestInversion and
        // GetUsedRepresentation find nothing.
        known.productDefinitions.push_back(definition);
        if (known.productDefinition) {
          known.productDefinitions.push_back(known.productDefinition);
          known.productDefinition = nullptr;
        }
        b.definitionToProduct.emplace(definition->GetId(), found->second);
        continue;
      }
      // The message names the first duplicate alone; later ones are renamed silently.
      if (!reported) {
        KOVStepPutMsg("KOVStepMsg.Imp.DuplicatedProduct", {name});
        reported = true;
      }
      // The counter runs over the whole call, not per name: ids A, A, B, B of four formations
      // become A, A_Duplicate_1, B, B_Duplicate_2.
      ++duplicates;
      name = name + "_Duplicate_" + std::to_string(duplicates);
    }

    // 0 stands for a source that is neither made nor bought, or a formation without one.
    int makeOrBuy = 0;
    if (formation->IsKindOf("PRODUCT_DEFINITION_FORMATION_WITH_SPECIFIED_SOURCE")) {
      KOVUnicodeString source;
      if (!KOVSdaiRead::Text(formation, "MAKE_OR_BUY", source)) return E_FAIL;
      if (source.Compare("MADE") > 0)
        makeOrBuy = 1;
      else if (source.Compare("BOUGHT") > 0)
        makeOrBuy = 2;
    }
    // The rank is the count before the increment. It is the index of the new record only while
    // products and productCount grow together.
    int k = b.productCount;
    b.products.emplace_back();
    KOVStpAsmProd& record = b.products.back();
    record.name = name;
    record.productName = KOVSdaiRead::Text(product, "NAME");
    record.description = KOVSdaiRead::Text(product, "DESCRIPTION");
    record.version = KOVSdaiRead::Text(formation, "ID");
    // The ID is read again because record.name may already hold the prefix, the default name or a
    // duplicate suffix.
    WarnOfNul(product, "ID", KOVSdaiRead::Text(product, "ID"));
    WarnOfNul(product, "NAME", record.productName);
    WarnOfNul(product, "DESCRIPTION", record.description);
    WarnOfNul(formation, "ID", record.version);
    record.makeOrBuy = makeOrBuy;
    record.productDefinition = definition;
    record.formationNumber = formationNumber;
    record.externalName = KOVUnicodeString();
    byName.emplace(name, k);
    b.definitionToProduct.emplace(definition->GetId(), k);
    ++b.productCount;
  }

  // Makes sure that products[0] exists for the writes below, even when there were no definitions.
  if (b.products.empty()) b.products.emplace_back();
  // Any value other than -1 also keeps AssignShapeRepresentations from giving this record shapes
  // as a child.
  if (b.assemblyKind == 0 && (!KOVStepSdaiAssembly::MultiRootOption() || b.productCount < 2)) b.products[0].isAPart = 3;
  if (b.productCount == 0) {
    b.products[0].name = defaultName;
    b.productCount = 1;
  }
  return S_OK;
}

// The suffix is the record count, and the loop goes on with the changed name. With records A and
// A_2, a new A first becomes A_2, then meets the second record and ends as A_2_2.
int KOVStepAssemblyProducts::RecordProductFromRepresentation(DXSdaiAppInstance* representation) {
  KOVStepSdaiAssembly& b = _builder;
  int k = b.productCount;
  KOVUnicodeString name = KOVSdaiRead::Text(representation, "NAME");
  for (int i = 0; i < k; ++i)
    if (b.products[i].name == name) name = name + "_" + std::to_string(k);
  b.products.emplace_back();
  b.products[k].name = name;
  ++b.productCount;
  return k;
}

int KOVStepAssemblyProducts::GetPartAttributes(KOVUnicodeString& id, KOVUnicodeString& name, KOVUnicodeString& version,
                                               KOVUnicodeString& description, int& makeOrBuy) {
  DXSdaiModel* model = _builder.model;
  // Without a model no output is touched, makeOrBuy included.
  if (!model) return 0;
  makeOrBuy = 0;
  std::vector<DXSdaiAppInstance*> productList = KOVSdaiRead::Extent(model, "PRODUCT");
  if (productList.size() == 1 && productList[0]) {
    DXSdaiAppInstance* product = productList[0];
    id = KOVSdaiRead::Text(product, "ID");
    name = KOVSdaiRead::Text(product, "NAME");
    // An unset description leaves the caller's text as it was.
    if (product->IsAttributeSet("DESCRIPTION")) description = KOVSdaiRead::Text(product, "DESCRIPTION");
    std::vector<DXSdaiAppInstance*> formations = KOVSdaiRead::Extent(model, "PRODUCT_DEFINITION_FORMATION");
    // When there are several formations, the last one of the extent gives the version and the
    // source.
    if (!formations.empty() && formations.back()) {
      DXSdaiAppInstance* formation = formations.back();
      version = KOVSdaiRead::Text(formation, "ID");
      if (formation->IsKindOf("PRODUCT_DEFINITION_FORMATION_WITH_SPECIFIED_SOURCE")) {
        std::string value;
        // A source that cannot be read leaves makeOrBuy at 0 here, whereas BuildProducts fails on
        // it.
        if (formation->GetAttribute("MAKE_OR_BUY").GetEnum(value)) {
          KOVUnicodeString source(value);
          if (source.Compare("MADE") == 2)
            makeOrBuy = 1;
          else if (source.Compare("BOUGHT") == 2)
            makeOrBuy = 2;
        }
      }
    }
    return 1;
  }
  // The id is then the record's name, with any prefix or suffix it was given; name, version and
  // description stay untouched.
  if (KOVStpAsmProd* first = _builder.GetProd(0)) id = first->name;
  return 0;
}
