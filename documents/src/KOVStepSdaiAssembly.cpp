// The product-structure builder: the order of the build steps, the tables they fill, roots and the records' dump.
#include "KOVStepSdaiAssembly.h"

#include <algorithm>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVEnvironment.h"
#include "KOVStepAssemblyCycles.h"
#include "KOVStepAssemblyOccurrences.h"
#include "KOVStepAssemblyPlacements.h"
#include "KOVStepAssemblyProducts.h"
#include "KOVStepAssemblyShapes.h"
#include "KOVStepImportServices.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepReadReferences.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

KOVDXUnicodeString ToDecimalString(std::uint64_t value) { return KOVDXUnicodeString(std::to_string(value)); }

// The helpers are declared after the tables in the class, so the tables exist when the helpers
// receive the builder and outlive them on destruction.
KOVStepSdaiAssembly::KOVStepSdaiAssembly(KOVStepSdaiLink* owner)
    : link(owner),
      shapes(std::make_unique<KOVStepAssemblyShapes>(*this)),
      placements(std::make_unique<KOVStepAssemblyPlacements>(*this)),
      occurrences(std::make_unique<KOVStepAssemblyOccurrences>(*this)) {}

// Defined here, where the helper classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete them.
KOVStepSdaiAssembly::~KOVStepSdaiAssembly() = default;

// A rank must be within both the logical count and the vector. The pointer goes into the vector
// and is lost when products grows, so do not keep it across a build or AddSyntheticRoot.
KOVStpAsmProd* KOVStepSdaiAssembly::GetProd(int rank) {
  if (rank < 0 || rank >= productCount || rank >= static_cast<int>(products.size())) return nullptr;
  return &products[rank];
}

KOVStpAsmNode* KOVStepSdaiAssembly::GetNode(int rank) {
  if (rank < 0 || rank >= nodeCount || rank >= static_cast<int>(nodes.size())) return nullptr;
  return &nodes[rank];
}

// Answers 0 when no product is a root, so the result alone does not prove that a product exists;
// GetProd does.
int KOVStepSdaiAssembly::GetRootRank() const {
  for (int i = 0; i < productCount && i < static_cast<int>(products.size()); ++i)
    if (products[i].IsRoot()) return i;
  return 0;
}

const std::vector<int>& KOVStepSdaiAssembly::ChildrenFirstOrder() {
  // The stored order is made anew when its length no longer fits the product count, as a rank
  // missing from it would drop out of the roll-ups.
  if (!childrenFirstMade || static_cast<int>(childrenFirst.size()) != productCount)
    SetChildrenFirst(KOVStepAssemblyCycles(*this).ChildrenFirst());
  return childrenFirst;
}

void KOVStepSdaiAssembly::SetChildrenFirst(std::vector<int> order) {
  childrenFirst = std::move(order);
  childrenFirstMade = true;
}

void KOVStepSdaiAssembly::ForgetChildrenFirst() {
  childrenFirst.clear();
  childrenFirstMade = false;
}

int KOVStepSdaiAssembly::CountExtent(const char* entityName) { return KOVSdaiRead::ExtentCount(model, entityName); }

int KOVStepSdaiAssembly::CountRoots() const {
  int roots = 0;
  for (int i = 0; i < productCount; ++i)
    if (products[i].isAChild == 0) ++roots;
  return roots;
}

// Without an options object the option counts as off.
bool KOVStepSdaiAssembly::MultiRootOption() {
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  return options && options->GetBooleanOption("VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE");
}

// A rank outside the table still gives the message, with an empty name.
void KOVStepSdaiAssembly::ReportMatrixInvalid(int childRank) {
  KOVUnicodeString name = (childRank >= 0 && childRank < productCount) ? products[childRank].name : KOVUnicodeString();
  KOVStepPutMsg("KOVStepMsg.Imp.MatrixInvalide", {name});
}

// Runs the steps in a fixed order: products, occurrences, cycle check, synthetic root, shapes.
// Later steps work on the tables filled by earlier ones. After BuildFailed or BuildCycle the
// tables may be half filled, and MakeSinglePart brings them to a usable state.
int KOVStepSdaiAssembly::BuildProductStructure(DXSdaiModel* m, int kind, const KOVUnicodeString& baseName, int mode) {
  model = m;
  if (!model) return BuildNoModel;
  assemblyKind = kind;

  std::vector<DXSdaiAppInstance*> definitions;
  KOVStepAssemblyProducts productStep(*this);
  productStep.GetProductDefinitions(model, definitions);
  GetStepTrace()->TraPut(5, "Nombre de PD = %d\n", static_cast<int>(definitions.size()));
  int mappedItems = CountExtent("MAPPED_ITEM");
  GetStepTrace()->TraPut(5, "Nombre de MAPPED_ITEM = %d\n", mappedItems);

  // An upper estimate used for the reserve and for the multi-root test below: 3 definitions and 2
  // mapped items give 5, and room for 6 products.
  int n = static_cast<int>(definitions.size()) + mappedItems;
  if (n == 0) n = 1;
  products.clear();
  products.reserve(static_cast<size_t>(n) + 1);  // the definitions, mapped items and a synthetic root
  productCount = 0;
  nodes.clear();
  nodeCount = 0;
  syntheticRoot = -1;
  // The order must go with the tables: a new file with the same number of products would otherwise
  // pass the length test and get the old order.
  ForgetChildrenFirst();
  bool nodeTable = false;
  if (FAILED(productStep.BuildProducts(definitions, baseName))) return BuildFailed;

  // Kind 1 takes this road unconditionally. Kind 0 tries it if the multi-root option is on and the
  // estimate exceeds one.
  bool cdsrRoad = assemblyKind == 1 || (assemblyKind == 0 && MultiRootOption() && n > 1);
  if (cdsrRoad) {
    DXSdaiEntityDefinition* definition = model->GetEntityDefinition("CONTEXT_DEPENDENT_SHAPE_REPRESENTATION");
    DXSdaiAggrInstance* extent = definition ? definition->GetExtent() : nullptr;
    int count = extent ? extent->GetMemberCount() : 0;
    if (count == 0) {
      // A file classed as kind 1 must have these representations; for kind 0 their absence just
      // leaves the products without occurrences.
      if (assemblyKind == 1) return BuildFailed;
    } else {
      DXSdaiIterInstance iterator(extent);
      nodeTable = true;
      if (occurrences->BuildOccurrencesFromCDSR(count, iterator) != 0) return BuildFailed;
    }
  } else if (assemblyKind == 2) {
    nodeTable = mappedItems > 0;
    if (occurrences->BuildOccurrencesFromMappedItems() != 0) return BuildFailed;
  }

  int roots = CountRoots();
  // Decides whether the structure is finished or the build stops at the bare products. For kind 0
  // with three roots, mode 0 goes on only with the multi-root option, and another mode goes on
  // regardless. With exactly one root, kind 0 stops here in either case.
  bool completed = mode == 0 ? (assemblyKind != 0 || (MultiRootOption() && roots != 1))
                             : (assemblyKind != 0 || roots != 1);
  if (!completed) {
    if (KOVDXEnvironmentVariable::HasBeenSet("KOVDX_WBH_BOOST_NuKa_PROCESS")) shapes->AssignShapeRepresentations();
    if (mode == 0 && !KOVStepTools::IsActiveStreamGenerationMode()) KOVStepSetProgressSteps(1);
    return BuildOk;
  }

  // Without occurrence tables there are no links that could form a cycle, so the check is left
  // out.
  if (productCount > 0 && nodeTable && KOVStepAssemblyCycles(*this).DetectCycles()) return BuildCycle;
  // A cycle no root reaches leaves a root behind once it is broken.
  if (CountRoots() > 1) AddSyntheticRoot();
  if (shapes->AssignShapeRepresentations() != 0) return BuildFailed;

  // One step per product but one, plus one per product with shapes of its own. Four products,
  // three with shapes and one of those external, give 3 + 2 = 5.
  int steps = productCount - 1;
  for (int i = 0; i < productCount; ++i)
    if (!products[i].shapeRepresentations.empty() && products[i].isExternal == 0) ++steps;
  KOVStepSetProgressSteps(steps);

  DumpStructure();
  if (KOVStepStatsActive() && KOVStepHasReport()) {
    KOVStepReportLine("");
    KOVStepReportLine("Structure Produit :");
    KOVStepReportLine("Nombre de produits: " + std::to_string(productCount) +
                      " - Nombre de noeuds:" + std::to_string(nodeCount));
  }
  return BuildOk;
}

void KOVStepSdaiAssembly::DumpStructure() const {
  KOVTrace* trace = GetStepTrace();
  trace->TraPut(3, "\nNombre de produits:%d\n", productCount);
  for (int i = 0; i < productCount; ++i) {
    trace->TraPut(3, "%d: ", i);
    products[i].dump();
  }
  trace->TraPut(3, "\nNombre de NAUO:%d\n", nodeCount);
  for (int i = 0; i < nodeCount; ++i) nodes[i].dump();
}

// Occurrences, children and the synthetic root go; product 0 stays, standing for the whole file.
void KOVStepSdaiAssembly::MakeSinglePart(const KOVUnicodeString& baseName) {
  nodes.clear();
  nodeCount = 0;
  // The synthetic root is removed only from the end of the table, where its removal shifts no
  // other rank.
  if (syntheticRoot >= 0 && syntheticRoot == productCount - 1) {
    products.pop_back();
    --productCount;
  }
  syntheticRoot = -1;
  ForgetChildrenFirst();
  // A build that failed before it made a product leaves the table empty, but callers rely on
  // product 0.
  if (products.empty()) {
    products.emplace_back();
    products[0].name = baseName;
  }
  productCount = std::max(productCount, 1);
  // Children are ranks in the node table, which has just been emptied; left in place they would
  // point at nothing.
  for (KOVStpAsmProd& product : products) product.children.clear();
  products[0].isAPart = 3;
  products[0].isAChild = 0;
}

// Every product nobody uses becomes a child of one new root, placed by the identity.
void KOVStepSdaiAssembly::AddSyntheticRoot() {
  // The root is appended last, so the ranks already stored in nodes and in the definition map stay
  // valid.
  int r = productCount;
  syntheticRoot = r;
  products.emplace_back();
  ++productCount;
  products[r].name = "Assy_Root";
  products[r].isAPart = 0;
  products[r].isAChild = 0;
  products[r].isExternal = 0;
  nodes.reserve(nodes.size() + CountRoots());
  for (int j = 0; j < productCount; ++j) {
    // The root itself also has isAChild 0 and must be passed over, or it would become its own
    // child.
    if (j == r || products[j].isAChild != 0) continue;
    products[j].isAChild = 1;
    int k = nodeCount;
    nodes.resize(k + 1);
    // The reference is taken after the resize, which may move the nodes.
    KOVStpAsmNode& node = nodes[k];
    node.Rang_pere = r;
    node.Rang_fils = j;
    node.transformation = std::make_unique<KOVMathTransformation>();
    // The occurrence is named after its product with the number 1: "Bracket" gives "Bracket.1".
    node.name = products[j].name + ".1";
    products[r].children.push_back(k);
    ++nodeCount;
  }
  // The new root goes after everything it holds.
  if (childrenFirstMade) childrenFirst.push_back(r);
}

int KOVStepSdaiAssembly::GetPartAttributes(KOVUnicodeString& id, KOVUnicodeString& name, KOVUnicodeString& version,
                                           KOVUnicodeString& description, int& makeOrBuy) {
  return KOVStepAssemblyProducts(*this).GetPartAttributes(id, name, version, description, makeOrBuy);
}

// Fills the table on the first call and then looks the item up by label. On 0 the output is left
// as it was.
int KOVStepSdaiAssembly::FindReferencedDocument(DXSdaiAppInstance* item, DXSdaiAppInstance*& document) {
  KOVStepReadReferences::InitDocumentReferenceMapping(*this, model);
  if (!referencedDocumentsBuilt || !item) return 0;
  auto it = referencedDocuments.find(item->GetLabel());
  if (it == referencedDocuments.end()) return 0;
  document = it->second;
  return 1;
}

// Works like FindReferencedDocument on the equivalence table, so the document found there can be
// passed on to this lookup.
int KOVStepSdaiAssembly::FindEquivalentDocument(DXSdaiAppInstance* document, DXSdaiAppInstance*& relatedProduct) {
  KOVStepReadReferences::InitDocumentEquivalenceMapping(*this, model);
  if (!equivalentDocumentsBuilt || !document) return 0;
  auto it = equivalentDocuments.find(document->GetLabel());
  if (it == equivalentDocuments.end()) return 0;
  relatedProduct = it->second;
  return 1;
}
