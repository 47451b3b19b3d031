// KOVStepAssemblyOccurrences: the occurrences of CDSR instances, the filtered ones, and those of mapped items.
#include "KOVStepAssemblyOccurrences.h"

#include <unordered_map>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVIResolvedInputFilter.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVStepAssemblyPlacements.h"
#include "KOVStepAssemblyProducts.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiAssembly.h"
#include "KOVStepSdaiLink.h"
#include "KOVTrace.h"

// Fills the builder's occurrence list, either from CDSR instances or from mapped items, and ties
// each occurrence to a parent and a child product. A product's children are indices into that
// list, so a record's index, the children entries and nodeCount have to change together. The CDSR
// path first collects the keys the input filter turns off, then leaves matching occurrences out
// while it reads. Both paths look products up in definitionToProduct, which must be filled
// beforehand. The two are alternatives: each clears the list when it starts to fill it.
int KOVStepAssemblyOccurrences::InitFilteredOccurrences() {
  KOVIResolvedInputFilter_var filter;
  KOVStepSdaiLink* link = _builder.link;
  if (!link || FAILED(link->GetResolvedInputFilter(filter)) || !filter) return 0;
  _filteredOccurrences.clear();
  std::unordered_map<std::string, int> trueCount;
  KOVListValKOVUnicodeString identifiers;
  filter->GetItemIdentifiers(identifiers);
  // This list counts from 1.
  for (int i = 1; i <= identifiers.Size(); ++i) {
    const KOVUnicodeString& identifier = identifiers[i];
    KOVUnicodeString value;
    filter->GetItemAttributeValue(identifier, "import-boolean", value);
    // The key is what follows the separator, so identifiers that differ only before it share one
    // count.
    int separator = identifier.SearchSubString("|", 0, 0);
    std::string key = separator < 0 ? identifier.str() : identifier.str().substr(separator + 1);
    // The lookup creates the entry at 0, which is how a key with no "true" value gets into the map
    // at all.
    int& count = trueCount[key];
    if (value.Compare("true") == 2) ++count;
  }
  // One "true" keeps a key: with a|42 true and b|42 false the count of 42 is 1 and it stays, while
  // c|43 false alone puts 43 into the filtered set.
  for (const auto& [key, count] : trueCount)
    if (count == 0) _filteredOccurrences.insert(key);
  return 1;
}

// Rebuilds the key of an occurrence as the decimal text of a 32-bit hash over the file path
// followed directly by the instance id. Any change to that text changes the hash, and the filter
// would no longer match.
bool KOVStepAssemblyOccurrences::IsFilteredOut(DXSdaiAppInstance* nauo) {
  KOVStepSdaiLink* link = _builder.link;
  if (!nauo || !link || _filteredOccurrences.empty()) return false;
  std::string path = link->GetCurrentFilePath().str();
  // Removes the Windows long-path prefix wherever it stands, so \\?\C:\a.stp with id 12 is hashed
  // as C:\a.stp12, the same as without the prefix.
  for (size_t at; (at = path.find("\\\\?\\")) != std::string::npos;) path.erase(at, 4);
  KOVDXUnicodeString text(path + ToDecimalString(nauo->GetId()).str());
  return _filteredOccurrences.count(ToDecimalString(text.GetHash32()).str()) != 0;
}

// Returns 0 when all CDSRs were read and 1 at the first one that cannot be resolved; the k
// occurrences finished before it are kept.
int KOVStepAssemblyOccurrences::BuildOccurrencesFromCDSR(int count, DXSdaiIterInstance& iterator) {
  KOVStepSdaiAssembly& b = _builder;
  InitFilteredOccurrences();
  b.nodes.clear();
  b.nodes.reserve(static_cast<size_t>(count));  // one occurrence at most per CDSR
  b.nodeCount = 0;
  // k is the number of finished occurrences and the slot of the next one. It moves on only at the
  // end of the loop body, so a skipped CDSR leaves its slot to the next: with the second of three
  // filtered out, the third takes slot 1 and k ends at 2.
  int k = 0;
  auto fail = [&b, &k]() {
    b.nodes.resize(k);
    b.nodeCount = k;
    return 1;
  };
  iterator.Beginning();
  while (iterator.Next()) {
    DXSdaiAppInstance* cdsr = iterator.GetCurrentMember();
    // A slot left by a skipped CDSR is reset, or its old fields would show through in the new
    // record.
    if (static_cast<int>(b.nodes.size()) == k)
      b.nodes.emplace_back();
    else
      b.nodes[k] = KOVStpAsmNode();
    KOVStpAsmNode& node = b.nodes[k];
    if (!cdsr) return fail();
    node.cdsr = cdsr;
    node.RR = KOVSdaiRead::Instance(cdsr, "REPRESENTATION_RELATION");
    DXSdaiAppInstance* shape = KOVSdaiRead::Instance(cdsr, "REPRESENTED_PRODUCT_RELATION");
    DXSdaiAppInstance* nauo = shape ? KOVSdaiRead::Instance(shape, "DEFINITION") : nullptr;
    if (!node.RR || !nauo) return fail();
    node.NAUO = nauo;
    node.name = KOVSdaiRead::Text(nauo, "ID");
    // An ID that is null or a single blank gives no usable name, so NAME is taken instead.
    if (node.name.IsNull() || node.name == " ") node.name = KOVSdaiRead::Text(nauo, "NAME");
    node.description = KOVSdaiRead::Text(nauo, "DESCRIPTION");

    DXSdaiAppInstance* relating = KOVSdaiRead::Instance(nauo, "RELATING_PRODUCT_DEFINITION");
    auto parent = relating ? b.definitionToProduct.find(relating->GetId()) : b.definitionToProduct.end();
    if (parent == b.definitionToProduct.end()) return fail();
    node.Rang_pere = parent->second;
    DXSdaiAppInstance* related = KOVSdaiRead::Instance(nauo, "RELATED_PRODUCT_DEFINITION");
    auto child = related ? b.definitionToProduct.find(related->GetId()) : b.definitionToProduct.end();
    if (child == b.definitionToProduct.end()) {
      // The parent does have a component, even if its product is unknown, so it stops being a part
      // before the failure is returned.
      b.products[node.Rang_pere].isAPart = 0;
      return fail();
    }
    node.Rang_fils = child->second;
    // An occurrence of a product in itself is dropped; it does not make the product an assembly, or a part that
    // contains itself would lose its shape.
    if (node.Rang_pere == node.Rang_fils) {
      KOVStepPutWarning("KOVStepMsg.Imp.AssemblyContainsItself",
                        {KOVUnicodeString(nauo->GetLabel()), b.products[node.Rang_pere].name,
                         KOVUnicodeString(relating->GetLabel()), KOVUnicodeString(related->GetLabel())});
      continue;
    }
    // Set before the filter is asked: a parent whose occurrences are all filtered out still counts
    // as an assembly, and the filtered child does not turn into a root.
    b.products[node.Rang_pere].isAPart = 0;
    b.products[node.Rang_fils].isAChild = 1;
    if (IsFilteredOut(nauo)) continue;

    // The index is entered before the placement is known, so both failures below have to take it
    // out again; otherwise it would name a record that fail() cuts off.
    b.products[node.Rang_pere].children.push_back(k);
    node.transformationOperator = KOVSdaiRead::Instance(node.RR, "TRANSFORMATION_OPERATOR");
    if (!node.transformationOperator) {
      b.products[node.Rang_pere].children.pop_back();
      return fail();
    }
    b.nodeCount = k + 1;  // TestInversion reads the record being built
    if (!b.placements->ComputeCDSRPlacement(node)) {
      b.products[node.Rang_pere].children.pop_back();
      return fail();
    }
    ++k;
  }
  GetStepTrace()->TraPut(5, "FIN Boucle sur les CDSR\n");
  // Drops the slot that a skipped last CDSR leaves behind.
  b.nodes.resize(k);
  b.nodeCount = k;
  return 0;
}

// Fills two parallel lists with one slot per member, except those that define a SHAPE_ASPECT. A
// member that leads to no known product keeps its slot with rank -1, so callers must test both the
// rank and the representation.
int KOVStepAssemblyOccurrences::GetShapeDefinitionRepresentations(DXSdaiAggrInstance* sdrs, std::vector<int>& ranks,
                                                                  std::vector<DXSdaiAppInstance*>& representations) {
  if (!sdrs) return 1;
  ranks.clear();
  representations.clear();
  for (DXSdaiAppInstance* sdr : KOVSdaiRead::Members(sdrs)) {
    DXSdaiAppInstance* definition = sdr ? KOVSdaiRead::Instance(sdr, "DEFINITION") : nullptr;
    if (definition && definition->IsKindOf("SHAPE_ASPECT")) continue;
    ranks.push_back(-1);
    representations.push_back(nullptr);
    if (!definition) continue;
    DXSdaiAppInstance* productDefinition = KOVSdaiRead::Instance(definition, "DEFINITION");
    if (!productDefinition) continue;
    auto it = _builder.definitionToProduct.find(productDefinition->GetId());
    ranks.back() = it != _builder.definitionToProduct.end() ? it->second : -1;
    representations.back() = KOVSdaiRead::Instance(sdr, "USED_REPRESENTATION");
  }
  return 0;
}

// Returns 0 without touching the existing occurrences when the model has no mapped items.
// Otherwise each mapped item in the representation of a known product becomes an occurrence of the
// product it maps.
int KOVStepAssemblyOccurrences::BuildOccurrencesFromMappedItems() {
  KOVStepSdaiAssembly& b = _builder;
  if (!b.model) return 1;
  int mappedItems = b.CountExtent("MAPPED_ITEM");
  if (mappedItems == 0) return 0;
  b.nodes.clear();
  b.nodes.reserve(static_cast<size_t>(mappedItems));
  b.nodeCount = 0;

  DXSdaiEntityDefinition* definition = b.model->GetEntityDefinition("SHAPE_DEFINITION_REPRESENTATION");
  DXSdaiAggrInstance empty;
  std::vector<int> ranks;
  std::vector<DXSdaiAppInstance*> representations;
  // If the schema entity is not found, the empty aggregate gives no slots and the result is an
  // empty list, not an error.
  if (GetShapeDefinitionRepresentations(definition ? definition->GetExtent() : &empty, ranks, representations) != 0)
    return 1;
  // The product of a representation is that of its first shape definition representation with a product.
  std::unordered_map<const DXSdaiAppInstance*, int> productOfRepresentation;
  for (size_t j = 0; j < ranks.size(); ++j)
    if (representations[j] && ranks[j] >= 0) productOfRepresentation.emplace(representations[j], ranks[j]);

  KOVStepAssemblyProducts productStep(b);
  for (size_t slot = 0; slot < ranks.size(); ++slot) {
    DXSdaiAppInstance* shape = representations[slot];
    int parentRank = ranks[slot];
    if (parentRank < 0 || !shape) continue;
    for (DXSdaiAppInstance* item : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(shape, "ITEMS"))) {
      if (!item || !item->IsKindOf("MAPPED_ITEM")) continue;
      DXSdaiAppInstance* source = KOVSdaiRead::Instance(item, "MAPPING_SOURCE");
      DXSdaiAppInstance* childRep = source ? KOVSdaiRead::Instance(source, "MAPPED_REPRESENTATION") : nullptr;
      if (!childRep) continue;
      auto known = productOfRepresentation.find(childRep);
      int childRank = known != productOfRepresentation.end() ? known->second : -1;
      std::unique_ptr<KOVMathTransformation> placement;
      int placed = b.placements->ComputeMappedItemPlacement(item, shape, placement);
      // Neither code stops the loop: the occurrence is still recorded, with whatever placement was
      // obtained.
      if (placed == 2) b.ReportMatrixInvalid(childRank);
      if (placed == 1)
        GetStepTrace()->TraPut(3, "<E> KOVStepSdaiAssembly: mapped item %s without placement\n",
                               item->GetLabel().c_str());
      // A mapped representation that belongs to no product gets one recorded here. This comes
      // before the products are indexed below, because the new rank is needed there.
      if (childRank == -1) childRank = productStep.RecordProductFromRepresentation(childRep);

      // Since the clear above, nodeCount and the size of the list grow together, so n is the index
      // of the record added next.
      int n = b.nodeCount;
      b.nodes.emplace_back();
      KOVStpAsmNode& node = b.nodes[n];
      node.Rang_pere = parentRank;
      node.Rang_fils = childRank;
      node.transformation = std::move(placement);
      b.products[parentRank].children.push_back(n);
      ++b.nodeCount;
      b.products[parentRank].isAPart = 0;
      // Replaces the product's list with this single representation instead of adding to it, so
      // repeated mapped items do not pile up duplicates.
      b.products[parentRank].shapeRepresentations.assign(1, shape);
      b.products[childRank].shapeRepresentations.assign(1, childRep);
      b.products[childRank].isAChild = 1;
    }
  }
  return 0;
}
