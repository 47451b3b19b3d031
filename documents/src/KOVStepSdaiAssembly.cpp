// The product-structure builder: products, occurrences with placements, shape representations, roots and cycles.
#include "KOVStepSdaiAssembly.h"
#include "KOVStepReadReferences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVEnvironment.h"
#include "KOVIResolvedInputFilter.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVMathTransformation.h"
#include "KOVStepImportServices.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

const char* const kCompositeCategories[] = {"ply_laminate",       "composite_assembly", "ply",
                                            "ply_piece",          "processed_core",     "isotropic_material",
                                            "anisotropic_material", "document"};

const char* const kGeometryKinds[] = {"GEOMETRIC_SET",         "GEOMETRIC_CURVE_SET",
                                      "MANIFOLD_SOLID_BREP",   "SHELL_BASED_SURFACE_MODEL",
                                      "SHELL_BASED_WIREFRAME_MODEL", "EDGE_BASED_WIREFRAME_MODEL",
                                      "BREP_WITH_VOIDS",       "FACETED_BREP"};

bool IsGeometryItem(DXSdaiAppInstance* item) {
  for (const char* kind : kGeometryKinds)
    if (item->IsKindOf(kind)) return true;
  return false;
}

std::vector<DXSdaiAppInstance*> Members(DXSdaiAggrInstance* aggregate) {
  std::vector<DXSdaiAppInstance*> out;
  if (!aggregate) return out;
  for (int i = 1; i <= aggregate->GetMemberCount(); ++i) {
    DXSdaiPrimitiveH value = aggregate->GetMember(i);
    DXSdaiAppInstance* instance = value.GetInstance();
    if (!instance) instance = value.CrossPrimitive().GetInstance();
    out.push_back(instance);
  }
  return out;
}

void Normalise(double v[3]) {
  double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length != 0.0)
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Row-major 3x3 matrix whose columns are x, y and z.
void ColumnsMatrix(const double x[3], const double y[3], const double z[3], double m[9]) {
  for (int r = 0; r < 3; ++r) {
    m[3 * r + 0] = x[r];
    m[3 * r + 1] = y[r];
    m[3 * r + 2] = z[r];
  }
}

bool Invert(const double m[9], double out[9]) {
  double c00 = m[4] * m[8] - m[5] * m[7];
  double c01 = m[5] * m[6] - m[3] * m[8];
  double c02 = m[3] * m[7] - m[4] * m[6];
  double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  // Placement matrices are orthonormal when sound: a tiny determinant means degenerate axes.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  double inv = 1.0 / det;
  out[0] = c00 * inv;
  out[1] = (m[2] * m[7] - m[1] * m[8]) * inv;
  out[2] = (m[1] * m[5] - m[2] * m[4]) * inv;
  out[3] = c01 * inv;
  out[4] = (m[0] * m[8] - m[2] * m[6]) * inv;
  out[5] = (m[2] * m[3] - m[0] * m[5]) * inv;
  out[6] = c02 * inv;
  out[7] = (m[1] * m[6] - m[0] * m[7]) * inv;
  out[8] = (m[0] * m[4] - m[1] * m[3]) * inv;
  return true;
}

void Multiply(const double a[9], const double b[9], double out[9]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
}

std::unique_ptr<KOVMathTransformation> Identity() {
  const double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double t[3] = {0, 0, 0};
  return KOVStepMakeTransformation(r, t);
}

// Length factor of a representation's context, traced as the unit step of a placement does.
double LengthFactorOf(DXSdaiAppInstance* representation) {
  double angle = 1.0, length = 1.0;
  DXSdaiAppInstance* context = representation ? KOVStepAttrInstance(representation, "CONTEXT_OF_ITEMS") : nullptr;
  if (!context) return length;
  if (KOVStepGetUnitOfContext(context, angle, length) == 0) {
    GetStepTrace()->TraPut(2, "<E> GetUnitOfContext a retourne 0\n");
    GetStepTrace()->TraPut(2, " Facteurs de conversion par defaut : Angle = %lf ; Length = %lf\n", angle, length);
  } else {
    GetStepTrace()->TraPut(2, " Facteurs de conversion recuperes : Angle = %lf ; Length = %lf\n", angle, length);
  }
  return length;
}

}  // namespace

KOVDXUnicodeString ToDecimalString(std::uint64_t value) { return KOVDXUnicodeString(std::to_string(value)); }

KOVStepSdaiAssembly::KOVStepSdaiAssembly(KOVStepSdaiLink* owner) : link(owner) {}

KOVStepSdaiAssembly::~KOVStepSdaiAssembly() = default;

KOVStpAsmProd* KOVStepSdaiAssembly::GetProd(int rank) {
  if (rank < 0 || rank >= productCount || rank >= static_cast<int>(products.size())) return nullptr;
  return &products[rank];
}

KOVStpAsmNode* KOVStepSdaiAssembly::GetNode(int rank) {
  if (rank < 0 || rank >= nodeCount || rank >= static_cast<int>(nodes.size())) return nullptr;
  return &nodes[rank];
}

int KOVStepSdaiAssembly::GetRootRank() const {
  for (int i = 0; i < productCount && i < static_cast<int>(products.size()); ++i)
    if (products[i].IsRoot()) return i;
  return 0;
}

int KOVStepSdaiAssembly::CountExtent(const char* entityName) { return KOVStepExtentCount(model, entityName); }

bool KOVStepSdaiAssembly::MultiRootOption() const {
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  return options && options->GetBooleanOption("VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE");
}

int KOVStepSdaiAssembly::BuildProductStructure(DXSdaiModel* m, int kind, const KOVUnicodeString& baseName, int mode) {
  model = m;
  if (!model) return BuildNoModel;
  assemblyKind = kind;

  std::vector<DXSdaiAppInstance*> definitions;
  GetProductDefinitions(model, definitions);
  GetStepTrace()->TraPut(5, "Nombre de PD = %d\n", static_cast<int>(definitions.size()));
  int mappedItems = CountExtent("MAPPED_ITEM");
  GetStepTrace()->TraPut(5, "Nombre de MAPPED_ITEM = %d\n", mappedItems);

  int n = static_cast<int>(definitions.size()) + mappedItems;
  if (n == 0) n = 1;
  products.clear();
  products.reserve(2 * static_cast<size_t>(n));
  productCount = 0;
  nodes.clear();
  nodeCount = 0;
  syntheticRoot = -1;
  bool nodeTable = false;
  if (FAILED(BuildProducts(definitions, baseName))) return BuildFailed;

  bool cdsrRoad = assemblyKind == 1 || (assemblyKind == 0 && MultiRootOption() && n > 1);
  if (cdsrRoad) {
    DXSdaiEntityDefinition* definition = model->GetEntityDefinition("CONTEXT_DEPENDENT_SHAPE_REPRESENTATION");
    DXSdaiAggrInstance* extent = definition ? definition->GetExtent() : nullptr;
    int count = extent ? extent->GetMemberCount() : 0;
    if (count == 0) {
      if (assemblyKind == 1) return BuildFailed;
    } else {
      DXSdaiIterInstance iterator(extent);
      nodeTable = true;
      if (BuildOccurrencesFromCDSR(count, iterator) != 0) return BuildFailed;
    }
  } else if (assemblyKind == 2) {
    nodeTable = mappedItems > 0;
    if (BuildOccurrencesFromMappedItems() != 0) return BuildFailed;
  }

  int roots = 0;
  for (int i = 0; i < productCount; ++i)
    if (products[i].isAChild == 0) ++roots;

  bool completed = mode == 0 ? (assemblyKind != 0 || (MultiRootOption() && roots != 1))
                             : (assemblyKind != 0 || roots != 1);
  if (!completed) {
    if (KOVDXEnvironmentVariable::HasBeenSet("KOVDX_WBH_BOOST_NuKa_PROCESS")) AssignShapeRepresentations();
    if (mode == 0 && !KOVStepTools::IsActiveStreamGenerationMode()) KOVStepSetProgressSteps(1);
    return BuildOk;
  }

  if (productCount > 0 && nodeTable && DetectCycles()) return BuildCycle;
  if (roots > 1) AddSyntheticRoot();
  if (AssignShapeRepresentations() != 0) return BuildFailed;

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

// ---------------------------------------------------------------------------------------------- products

HRESULT KOVStepSdaiAssembly::GetProductDefinitions(DXSdaiModel* m, std::vector<DXSdaiAppInstance*>& definitions) {
  definitions.clear();
  if (!m) return E_FAIL;
  std::unordered_set<DXSdaiAppInstance*> composite, other;
  for (DXSdaiAppInstance* category : KOVStepExtent(m, "PRODUCT_RELATED_PRODUCT_CATEGORY")) {
    if (!category) continue;
    KOVUnicodeString name = KOVStepAttrText(category, "NAME");
    bool isComposite = false;
    for (const char* c : kCompositeCategories)
      if (name.Compare(c) > 0) isComposite = true;
    for (DXSdaiAppInstance* product : Members(KOVStepAttrAggregate(category, "PRODUCTS")))
      if (product) (isComposite ? composite : other).insert(product);
  }
  for (DXSdaiAppInstance* definition : KOVStepExtent(m, "PRODUCT_DEFINITION")) {
    if (!definition) continue;
    const std::string& type = definition->GetTypeName();
    if (type == "COMPOSITE_ASSEMBLY_SEQUENCE_DEFINITION" || type == "COMPOSITE_ASSEMBLY_TABLE") continue;
    DXSdaiAppInstance* formation = KOVStepAttrInstance(definition, "FORMATION");
    DXSdaiAppInstance* product = formation ? KOVStepAttrInstance(formation, "OF_PRODUCT") : nullptr;
    if (!product) continue;
    if (composite.count(product) && !other.count(product)) continue;
    definitions.push_back(definition);
  }
  return definitions.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepSdaiAssembly::BuildProducts(const std::vector<DXSdaiAppInstance*>& definitions,
                                           const KOVUnicodeString& defaultName) {
  KOVUnicodeString prefix;
  if (const char* p = KOVGetEnv("KOVDXSTEPPrefix")) prefix = p;
  definitionToProduct.clear();
  int duplicates = 0;
  bool reported = false;
  std::unordered_map<KOVUnicodeString, int> byName;

  for (DXSdaiAppInstance* definition : definitions) {
    if (!definition) return E_FAIL;
    DXSdaiAppInstance* formation = KOVStepAttrInstance(definition, "FORMATION");
    if (!formation) return E_FAIL;
    DXSdaiAppInstance* product = KOVStepAttrInstance(formation, "OF_PRODUCT");
    if (!product) return E_FAIL;

    KOVUnicodeString name = KOVStepAttrText(product, "ID");
    if (name.IsNull()) name = defaultName;
    if (!prefix.IsNull()) name = prefix + name;
    std::uint64_t formationNumber = formation->GetId();

    auto found = byName.find(name);
    if (found != byName.end()) {
      KOVStpAsmProd& known = products[found->second];
      if (known.formationNumber == formationNumber) {
        known.productDefinitions.push_back(definition);
        if (known.productDefinition) {
          known.productDefinitions.push_back(known.productDefinition);
          known.productDefinition = nullptr;
        }
        definitionToProduct.emplace(definition->GetId(), found->second);
        continue;
      }
      if (!reported) {
        KOVStepPutMsg("KOVStepMsg.Imp.DuplicatedProduct", {name});
        reported = true;
      }
      ++duplicates;
      name = name + "_Duplicate_" + std::to_string(duplicates);
    }

    int makeOrBuy = 0;
    if (formation->IsKindOf("PRODUCT_DEFINITION_FORMATION_WITH_SPECIFIED_SOURCE")) {
      KOVUnicodeString source;
      if (!KOVStepAttrString(formation, "MAKE_OR_BUY", source)) return E_FAIL;
      if (source.Compare("MADE") > 0)
        makeOrBuy = 1;
      else if (source.Compare("BOUGHT") > 0)
        makeOrBuy = 2;
    }
    int k = productCount;
    products.emplace_back();
    KOVStpAsmProd& record = products.back();
    record.name = name;
    record.productName = KOVStepAttrText(product, "NAME");
    record.description = KOVStepAttrText(product, "DESCRIPTION");
    record.version = KOVStepAttrText(formation, "ID");
    record.makeOrBuy = makeOrBuy;
    record.productDefinition = definition;
    record.formationNumber = formationNumber;
    record.externalName = KOVUnicodeString();
    byName.emplace(name, k);
    definitionToProduct.emplace(definition->GetId(), k);
    ++productCount;
  }

  if (products.empty()) products.emplace_back();
  if (assemblyKind == 0 && (!MultiRootOption() || productCount < 2)) products[0].isAPart = 3;
  if (productCount == 0) {
    products[0].name = defaultName;
    productCount = 1;
  }
  return S_OK;
}

int KOVStepSdaiAssembly::GetPartAttributes(KOVUnicodeString& id, KOVUnicodeString& name, KOVUnicodeString& version,
                                           KOVUnicodeString& description, int& makeOrBuy) {
  if (!model) return 0;
  makeOrBuy = 0;
  std::vector<DXSdaiAppInstance*> productList = KOVStepExtent(model, "PRODUCT");
  if (productList.size() == 1 && productList[0]) {
    DXSdaiAppInstance* product = productList[0];
    id = KOVStepAttrText(product, "ID");
    name = KOVStepAttrText(product, "NAME");
    if (product->IsAttributeSet("DESCRIPTION")) description = KOVStepAttrText(product, "DESCRIPTION");
    std::vector<DXSdaiAppInstance*> formations = KOVStepExtent(model, "PRODUCT_DEFINITION_FORMATION");
    if (!formations.empty() && formations.back()) {
      DXSdaiAppInstance* formation = formations.back();
      version = KOVStepAttrText(formation, "ID");
      if (formation->IsKindOf("PRODUCT_DEFINITION_FORMATION_WITH_SPECIFIED_SOURCE")) {
        std::string value;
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
  if (KOVStpAsmProd* first = GetProd(0)) id = first->name;
  return 0;
}

int KOVStepSdaiAssembly::FindReferencedDocument(DXSdaiAppInstance* item, DXSdaiAppInstance*& document) {
  KOVStepReadReferences::InitDocumentReferenceMapping(*this, model);
  if (!referencedDocumentsBuilt || !item) return 0;
  auto it = referencedDocuments.find(item->GetLabel());
  if (it == referencedDocuments.end()) return 0;
  document = it->second;
  return 1;
}

int KOVStepSdaiAssembly::FindEquivalentDocument(DXSdaiAppInstance* document, DXSdaiAppInstance*& relatedProduct) {
  KOVStepReadReferences::InitDocumentEquivalenceMapping(*this, model);
  if (!equivalentDocumentsBuilt || !document) return 0;
  auto it = equivalentDocuments.find(document->GetLabel());
  if (it == equivalentDocuments.end()) return 0;
  relatedProduct = it->second;
  return 1;
}

// ------------------------------------------------------------------------------- roots, cycles, synthetic root

// Depth-first walk over products from the roots (highest rank first, children from the last one), as a
// stack of (product, children left). A product whose children were all explored is not walked again: a
// shared sub-assembly then costs one walk, not one per path, and no cycle can pass through it.
int KOVStepSdaiAssembly::DetectCycles() {
  std::vector<int> starts;
  for (int i = 0; i < productCount; ++i)
    if (products[i].isAChild == 0) starts.push_back(i);
  if (starts.empty()) starts.push_back(0);

  enum : unsigned char { Unseen, OnPath, Done };
  std::vector<unsigned char> state(productCount, Unseen);
  bool cycle = false;
  struct Frame {
    int product;
    int left;
  };
  std::vector<Frame> path;
  for (auto s = starts.rbegin(); s != starts.rend(); ++s) {
    if (state[*s] != Unseen) continue;
    state[*s] = OnPath;
    path.push_back({*s, static_cast<int>(products[*s].children.size())});
    while (!path.empty()) {
      Frame& top = path.back();
      if (top.left == 0) {
        state[top.product] = Done;
        path.pop_back();
        continue;
      }
      std::vector<int>& children = products[top.product].children;
      int position = top.left - 1;
      --top.left;
      int occurrence = children[position];
      int child = (occurrence >= 0 && occurrence < nodeCount) ? nodes[occurrence].Rang_fils : -1;
      if (child < 0 || child >= productCount) continue;
      if (state[child] == OnPath) {
        int parent = top.product;
        children.erase(children.begin() + position);
        KOVStepPutMsg("KOVStepMsg.Imp.AssemblyCycle", {products[child].name, products[parent].name});
        cycle = true;
        continue;
      }
      if (state[child] == Unseen) {
        state[child] = OnPath;
        path.push_back({child, static_cast<int>(products[child].children.size())});
      }
    }
  }
  if (!cycle) return 0;
  nodes.clear();
  nodeCount = 0;
  // With no occurrence left, no product may keep children that name one.
  for (KOVStpAsmProd& product : products) product.children.clear();
  products[0].isAPart = 3;
  return 1;
}

void KOVStepSdaiAssembly::MakeSinglePart(const KOVUnicodeString& baseName) {
  nodes.clear();
  nodeCount = 0;
  if (syntheticRoot >= 0 && syntheticRoot == productCount - 1) {
    products.pop_back();
    --productCount;
  }
  syntheticRoot = -1;
  if (products.empty()) {
    products.emplace_back();
    products[0].name = baseName;
  }
  productCount = std::max(productCount, 1);
  for (KOVStpAsmProd& product : products) product.children.clear();
  products[0].isAPart = 3;
  products[0].isAChild = 0;
}

void KOVStepSdaiAssembly::AddSyntheticRoot() {
  int r = productCount;
  syntheticRoot = r;
  products.emplace_back();
  ++productCount;
  products[r].name = "Assy_Root";
  products[r].isAPart = 0;
  products[r].isAChild = 0;
  products[r].isExternal = 0;
  nodes.reserve(nodes.size() + productCount + 1);
  for (int j = 0; j < productCount; ++j) {
    if (j == r || products[j].isAChild != 0) continue;
    products[j].isAChild = 1;
    int k = nodeCount;
    nodes.resize(k + 1);
    KOVStpAsmNode& node = nodes[k];
    node.Rang_pere = r;
    node.Rang_fils = j;
    node.transformation = Identity();
    node.name = products[j].name + ".1";
    products[r].children.push_back(k);
    ++nodeCount;
  }
}

// ---------------------------------------------------------------------------------- shape representations

void KOVStepSdaiAssembly::InitRelatedRepresentationMap() {
  if (relatedRepresentationsBuilt) return;
  relatedRepresentationsBuilt = true;
  std::vector<DXSdaiAppInstance*> shapeRelations = KOVStepExtent(model, "SHAPE_REPRESENTATION_RELATIONSHIP");
  if (shapeRelations.empty()) return;
  hasRelatedRepresentations = true;
  relatedRepresentations.reserve(2 * shapeRelations.size());
  auto add = [this](DXSdaiAppInstance* relation) {
    if (!relation) return;
    DXSdaiAppInstance* rep1 = KOVStepAttrInstance(relation, "REP_1");
    DXSdaiAppInstance* rep2 = KOVStepAttrInstance(relation, "REP_2");
    if (!rep1 || !rep2) return;
    relatedRepresentations[rep1->GetLabel()].push_back(rep2);
    relatedRepresentations[rep2->GetLabel()].push_back(rep1);
  };
  for (DXSdaiAppInstance* relation : shapeRelations)
    if (relation && relation->GetTypeName() == "SHAPE_REPRESENTATION_RELATIONSHIP") add(relation);
  for (DXSdaiAppInstance* relation : KOVStepExtent(model, "CONSTRUCTIVE_GEOMETRY_REPRESENTATION_RELATIONSHIP"))
    add(relation);
}

void KOVStepSdaiAssembly::InitExternalDocumentMap() {
  if (externalDocumentsBuilt) return;
  externalDocumentsBuilt = true;
  KOVStepReadReferences::InitExternalIdMapping(*this, model);
  std::vector<DXSdaiAppInstance*> pdrs = KOVStepExtent(model, "PROPERTY_DEFINITION_REPRESENTATION");
  if (pdrs.empty()) return;
  hasExternalDocuments = true;
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  bool pdmMode = options && options->GetBooleanOption("STP_to_PDM_Mode");
  for (DXSdaiAppInstance* pdr : pdrs) {
    if (!pdr || pdr->GetTypeName() != "PROPERTY_DEFINITION_REPRESENTATION") continue;
    DXSdaiAppInstance* used = KOVStepAttrInstance(pdr, "USED_REPRESENTATION");
    DXSdaiAppInstance* property = KOVStepAttrInstance(pdr, "DEFINITION");
    DXSdaiAppInstance* target = property ? KOVStepAttrInstance(property, "DEFINITION") : nullptr;
    if (!used || !target) continue;
    DXSdaiAppInstance* document = nullptr;
    if (pdmMode) {
      document = target;
    } else if (externalIdentificationsBuilt) {
      auto it = externalIdentifications.find(target->GetLabel());
      document = it != externalIdentifications.end() ? it->second : target;
    }
    externalDocuments[used->GetLabel()] = document;
  }
}

void KOVStepSdaiAssembly::InitRepresentationMaps() {
  if (representationMapsBuilt) return;
  representationMapsBuilt = true;
  for (DXSdaiAppInstance* sdr : KOVStepExtent(model, "SHAPE_DEFINITION_REPRESENTATION")) {
    if (!sdr) continue;
    DXSdaiAppInstance* definition = KOVStepAttrInstance(sdr, "DEFINITION");
    DXSdaiAppInstance* used = KOVStepAttrInstance(sdr, "USED_REPRESENTATION");
    if (!definition || !used) continue;
    definitionToRepresentations[definition->GetId()].push_back(used);
    representationToDefinition.emplace(used->GetId(), definition->GetId());
  }
}

DXSdaiAppInstance* KOVStepSdaiAssembly::GetExternalDocument(DXSdaiAppInstance* representation, int rank) {
  if (!model) return nullptr;
  InitExternalDocumentMap();
  if (!hasExternalDocuments || !representation) return nullptr;
  auto it = externalDocuments.find(representation->GetLabel());
  if (it == externalDocuments.end() || !it->second) return nullptr;
  DXSdaiAppInstance* document = it->second;
  KOVUnicodeString name = KOVStepAttrText(document, "NAME");
  if (name.StartsWith("_QRT_") && rank >= 0 && rank < productCount) products[rank].externalName = name;
  return document;
}

void KOVStepSdaiAssembly::GetSiblingRepresentations(DXSdaiAppInstance* representation,
                                                    std::vector<DXSdaiAppInstance*>& out) {
  if (!model || !representation) return;
  InitRepresentationMaps();
  auto definition = representationToDefinition.find(representation->GetId());
  if (definition == representationToDefinition.end()) return;
  auto list = definitionToRepresentations.find(definition->second);
  if (list == definitionToRepresentations.end()) return;
  for (DXSdaiAppInstance* sibling : list->second)
    if (sibling && sibling != representation) out.push_back(sibling);
}

int KOVStepSdaiAssembly::HasOwnGeometry(DXSdaiAppInstance* representation, int force) {
  if (!representation) return 1;
  if (assemblyKind != 2 && force == 0) return 1;
  DXSdaiAggrInstance* items = KOVStepAttrAggregate(representation, "ITEMS");
  if (!items) return 0;
  for (DXSdaiAppInstance* item : Members(items))
    if (item && !item->IsKindOf("MAPPED_ITEM") && !item->IsKindOf("AXIS2_PLACEMENT_3D")) return 1;
  return 0;
}

void KOVStepSdaiAssembly::GetUsedRepresentation(int rank, DXSdaiAppInstance*& representation) {
  representation = nullptr;
  KOVStpAsmProd* product = GetProd(rank);
  if (!product || !product->productDefinition) return;
  // One walk of the extent for all products: a synthetic root asks once for each of its children.
  if (!usedRepresentationsBuilt) {
    usedRepresentationsBuilt = true;
    for (DXSdaiAppInstance* sdr : KOVStepExtent(model, "SHAPE_DEFINITION_REPRESENTATION")) {
      DXSdaiAppInstance* definition = sdr ? KOVStepAttrInstance(sdr, "DEFINITION") : nullptr;
      DXSdaiAppInstance* shaped = definition ? KOVStepAttrInstance(definition, "DEFINITION") : nullptr;
      if (shaped) usedRepresentations.emplace(shaped, KOVStepAttrInstance(sdr, "USED_REPRESENTATION"));
    }
  }
  auto it = usedRepresentations.find(product->productDefinition);
  if (it != usedRepresentations.end()) representation = it->second;
}

int KOVStepSdaiAssembly::AssignShapeRepresentations() {
  auto addRelatedAndSiblings = [this](DXSdaiAppInstance* representation, std::vector<DXSdaiAppInstance*>& list) {
    InitRelatedRepresentationMap();
    if (hasRelatedRepresentations) {
      auto it = relatedRepresentations.find(representation->GetLabel());
      if (it != relatedRepresentations.end()) list.insert(list.end(), it->second.begin(), it->second.end());
    }
    GetSiblingRepresentations(representation, list);
  };
  // What the parent side finds depends on its representation alone: one that gave nothing is not searched again
  // for each further occurrence (a flat assembly's representation often holds a placement per occurrence).
  std::unordered_set<const DXSdaiAppInstance*> emptyParentSides;

  for (int k = 0; k < nodeCount; ++k) {
    KOVStpAsmNode& node = nodes[k];
    if (node.Rang_pere < 0 || node.Rang_pere >= productCount || node.Rang_fils < 0 || node.Rang_fils >= productCount)
      return 1;
    KOVStpAsmProd* parent = &products[node.Rang_pere];
    KOVStpAsmProd* child = &products[node.Rang_fils];
    DXSdaiAppInstance* parentRep = nullptr;
    DXSdaiAppInstance* childRep = nullptr;
    bool parentSide = true;
    if (assemblyKind == 2) {
      parentRep = parent->shapeRepresentations.empty() ? nullptr : parent->shapeRepresentations.front();
      childRep = child->shapeRepresentations.empty() ? nullptr : child->shapeRepresentations.front();
    } else if (node.RR) {
      parentRep = KOVStepAttrInstance(node.RR, "REP_2");
      childRep = KOVStepAttrInstance(node.RR, "REP_1");
      if (node.repsInverted == 1) std::swap(parentRep, childRep);
    } else {
      GetUsedRepresentation(node.Rang_fils, childRep);
      parentSide = false;
      // A further root without shape (a raw material, a document) stays a product of the tree, without shape.
      if (!childRep) continue;
    }
    if (!childRep || (parentSide && !parentRep)) return 1;

    if (child->isAPart == -1) {
      std::vector<DXSdaiAppInstance*> list;
      if (childRep->GetTypeName() == "SHAPE_REPRESENTATION") {
        addRelatedAndSiblings(childRep, list);
        for (DXSdaiAppInstance* item : Members(KOVStepAttrAggregate(childRep, "ITEMS"))) {
          if (item && IsGeometryItem(item)) {
            list.push_back(childRep);
            KOVStepPutSimpleMsg(KOVUnicodeString("<W> SHAPE REPRESENTATION pointing directly to geometry : ") +
                                childRep->GetLabel());
            break;
          }
        }
      } else {
        list.push_back(childRep);
      }
      if (DXSdaiAppInstance* document = GetExternalDocument(childRep, node.Rang_fils)) {
        child->isExternal = 1;
        list.assign(1, document);
      }
      child->shapeRepresentations = list;
      if (!list.empty()) child->isAPart = 1;
    }

    if (parentSide && parent->isAPart != 2 && !emptyParentSides.count(parentRep)) {
      std::vector<DXSdaiAppInstance*> list;
      if (parentRep->GetTypeName() == "SHAPE_REPRESENTATION") {
        addRelatedAndSiblings(parentRep, list);
        if (HasOwnGeometry(parentRep, 1) == 1) {
          list.push_back(parentRep);
        } else if (list.empty() && KOVStepSchemaKnows(model, "DRAUGHTING_MODEL")) {
          DXSdaiAppInstance* context = KOVStepAttrInstance(parentRep, "CONTEXT_OF_ITEMS");
          for (DXSdaiAppInstance* draughting : KOVStepExtent(model, "DRAUGHTING_MODEL")) {
            if (draughting && context && KOVStepAttrInstance(draughting, "CONTEXT_OF_ITEMS") == context) {
              list.push_back(parentRep);
              break;
            }
          }
        }
      } else if (HasOwnGeometry(parentRep, 0) == 1) {
        list.push_back(parentRep);
      }
      if (list.empty()) {
        if (DXSdaiAppInstance* document = GetExternalDocument(parentRep, node.Rang_pere)) {
          list.push_back(document);
          parent->isExternal = 1;
        }
      }
      if (!list.empty()) {
        parent->shapeRepresentations = list;
        parent->isAPart = 2;
      } else {
        emptyParentSides.insert(parentRep);
      }
    }
  }

  int roots = 0;
  for (int i = 0; i < productCount; ++i)
    if (products[i].isAChild == 0) ++roots;
  if (roots == 1 && nodeCount == 0 && KOVDXEnvironmentVariable::HasBeenSet("KOVDX_WBH_BOOST_NuKa_PROCESS")) {
    DXSdaiAppInstance* representation = nullptr;
    GetUsedRepresentation(0, representation);
    InitExternalDocumentMap();
    if (representation && hasExternalDocuments) {
      auto it = externalDocuments.find(representation->GetLabel());
      if (it != externalDocuments.end() && it->second) {
        DXSdaiAppInstance* document = GetExternalDocument(representation, 0);
        products[0].shapeRepresentations.assign(1, document);
        products[0].isExternal = 1;
        products[0].isAPart = 0;
      }
    }
  }
  return 0;
}

// -------------------------------------------------------------------------------- occurrences, placements

int KOVStepSdaiAssembly::InitFilteredOccurrences() {
  KOVIResolvedInputFilter_var filter;
  if (!link || FAILED(link->GetResolvedInputFilter(filter)) || !filter) return 0;
  filteredOccurrences.clear();
  std::unordered_map<std::string, int> trueCount;
  KOVListValKOVUnicodeString identifiers;
  filter->GetItemIdentifiers(identifiers);
  for (int i = 1; i <= identifiers.Size(); ++i) {
    const KOVUnicodeString& identifier = identifiers[i];
    KOVUnicodeString value;
    filter->GetItemAttributeValue(identifier, "import-boolean", value);
    int separator = identifier.SearchSubString("|", 0, 0);
    std::string key = separator < 0 ? identifier.str() : identifier.str().substr(separator + 1);
    int& count = trueCount[key];
    if (value.Compare("true") == 2) ++count;
  }
  for (const auto& [key, count] : trueCount)
    if (count == 0) filteredOccurrences.insert(key);
  return 1;
}

bool KOVStepSdaiAssembly::IsFilteredOut(DXSdaiAppInstance* nauo) {
  if (!nauo || !link || filteredOccurrences.empty()) return false;
  std::string path = link->GetCurrentFilePath().str();
  for (size_t at; (at = path.find("\\\\?\\")) != std::string::npos;) path.erase(at, 4);
  KOVDXUnicodeString text(path + ToDecimalString(nauo->GetId()).str());
  return filteredOccurrences.count(ToDecimalString(text.GetHash32()).str()) != 0;
}

HRESULT KOVStepSdaiAssembly::InitDefinitionShapeMap() {
  definitionToShape.clear();
  for (DXSdaiAppInstance* sdr : KOVStepExtent(model, "SHAPE_DEFINITION_REPRESENTATION")) {
    if (!sdr) {
      GetStepTrace()->TraPut(4, "<E> KOVStepSdaiAssembly initialization of the IPD ISDR map failed.\n");
      return E_UNEXPECTED;
    }
    if (KOVUnicodeString(sdr->GetTypeName()).Compare("SHAPE_DEFINITION_REPRESENTATION") != 2) continue;
    DXSdaiAppInstance* shape = KOVStepAttrInstance(sdr, "DEFINITION");
    DXSdaiAppInstance* definition = shape ? KOVStepAttrInstance(shape, "DEFINITION") : nullptr;
    if (!definition) continue;
    definitionToShape.emplace(definition->GetId(), sdr);
  }
  return definitionToShape.empty() ? E_FAIL : S_OK;
}

void KOVStepSdaiAssembly::TestInversion(int rank, int& representationInversion, int& itemInversion) {
  KOVStpAsmNode* node = (rank >= 0 && rank < static_cast<int>(nodes.size())) ? &nodes[rank] : nullptr;
  if (!model || !node || !node->RR || node->Rang_fils < 0 || node->Rang_fils >= productCount) return;
  DXSdaiAppInstance* definition = products[node->Rang_fils].productDefinition;
  DXSdaiAppInstance* rep1 = KOVStepAttrInstance(node->RR, "REP_1");
  DXSdaiAppInstance* rep2 = KOVStepAttrInstance(node->RR, "REP_2");
  if (!definition || !rep1 || !rep2) return;
  if (definitionToShape.empty()) InitDefinitionShapeMap();
  auto sdr = definitionToShape.find(definition->GetId());
  DXSdaiAppInstance* used = sdr != definitionToShape.end() ? KOVStepAttrInstance(sdr->second, "USED_REPRESENTATION")
                                                           : nullptr;
  if (used && used == rep2) {
    representationInversion = 1;
    GetStepTrace()->TraPut(4, "Inversion REP_1 <-> REP_2 into RRs\n");
  } else if (used && used == rep1) {
    representationInversion = 0;
  } else {
    GetStepTrace()->TraPut(4, "<E> KOVStepSdaiAssembly::TestInversion step one failed.\n");
    return;
  }
  if (!node->transformationOperator) return;
  DXSdaiAppInstance* item1 = KOVStepAttrInstance(node->transformationOperator, "TRANSFORM_ITEM_1");
  DXSdaiAppInstance* item2 = KOVStepAttrInstance(node->transformationOperator, "TRANSFORM_ITEM_2");
  DXSdaiAggrInstance* items = KOVStepAttrAggregate(used, "ITEMS");
  if (!items) return;
  bool metItem2 = false;
  for (DXSdaiAppInstance* item : Members(items)) {
    if (item && item == item1) {
      itemInversion = 0;
      return;
    }
    if (item && item == item2) {
      itemInversion = 1;
      metItem2 = true;
    }
  }
  if (!metItem2)
    GetStepTrace()->TraPut(4, "<E> KOVStepSdaiAssembly::TestInversion step two failed.\n");
  else if (itemInversion == 1)
    GetStepTrace()->TraPut(4, "Inversion ITEM_1 <-> ITEM_2 into IDTs\n");
}

int KOVStepSdaiAssembly::ReadAxisPlacement(DXSdaiAppInstance* placement, double x[3], double y[3], double z[3],
                                           double& ox, double& oy, double& oz) {
  if (!placement) return 0;
  DXSdaiAppInstance* location = KOVStepAttrInstance(placement, "LOCATION");
  double origin[3] = {0, 0, 0};
  if (!location || KOVStepAttrReals3(location, "COORDINATES", origin) == 0) return 0;

  double axis[3] = {0, 0, 1};
  double ref[3] = {1, 0, 0};
  DXSdaiAppInstance* axisDirection = KOVStepAttrInstance(placement, "AXIS");
  DXSdaiAppInstance* refDirection = KOVStepAttrInstance(placement, "REF_DIRECTION");
  double read[3] = {0, 0, 0};
  if (axisDirection && KOVStepAttrReals3(axisDirection, "DIRECTION_RATIOS", read) > 0 && Dot(read, read) > 0)
    std::copy(read, read + 3, axis);
  read[0] = read[1] = read[2] = 0;
  if (refDirection && KOVStepAttrReals3(refDirection, "DIRECTION_RATIOS", read) > 0 && Dot(read, read) > 0)
    std::copy(read, read + 3, ref);
  Normalise(axis);
  Normalise(ref);

  double zr = Dot(axis, ref);
  double xv[3] = {ref[0] - zr * axis[0], ref[1] - zr * axis[1], ref[2] - zr * axis[2]};
  if (Dot(xv, xv) < 1e-20) {
    // A reference direction along the axis gives no X: take the world axis least aligned with Z.
    double world[3] = {0, 0, 0};
    int least = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(axis[i]) < std::fabs(axis[least])) least = i;
    world[least] = 1;
    double d = Dot(axis, world);
    for (int i = 0; i < 3; ++i) xv[i] = world[i] - d * axis[i];
  }
  Normalise(xv);
  double yv[3];
  Cross(axis, xv, yv);
  Normalise(yv);
  for (int i = 0; i < 3; ++i) {
    x[i] = xv[i];
    y[i] = yv[i];
    z[i] = axis[i];
  }
  ox = origin[0];
  oy = origin[1];
  oz = origin[2];
  return 1;
}

void KOVStepSdaiAssembly::ReportMatrixInvalid(int childRank) {
  KOVUnicodeString name = (childRank >= 0 && childRank < productCount) ? products[childRank].name : KOVUnicodeString();
  KOVStepPutMsg("KOVStepMsg.Imp.MatrixInvalide", {name});
}

// t = Lp·Op − R·(Lc·Oc) with R = Mp·Mc⁻¹: the child-side placement lands on the parent-side one, each origin
// in the unit of its own representation. A singular child-side matrix leaves R = Mp.
void KOVStepSdaiAssembly::PlaceFromAxes(DXSdaiAppInstance* parentSide, double parentLength,
                                        DXSdaiAppInstance* childSide, double childLength, KOVStpAsmNode& node,
                                        bool reportSingular, int& singular) {
  singular = 0;
  double xp[3], yp[3], zp[3], op[3], xc[3], yc[3], zc[3], oc[3];
  if (!ReadAxisPlacement(parentSide, xp, yp, zp, op[0], op[1], op[2]) ||
      !ReadAxisPlacement(childSide, xc, yc, zc, oc[0], oc[1], oc[2])) {
    GetStepTrace()->TraPut(3, "<E> KOVStepSdaiAssembly: axis placement without location, identity used for %s\n",
                           node.name.c_str());
    node.transformation = Identity();
    return;
  }
  double mp[9], mc[9], inverse[9], r[9];
  ColumnsMatrix(xp, yp, zp, mp);
  ColumnsMatrix(xc, yc, zc, mc);
  if (Invert(mc, inverse)) {
    Multiply(mp, inverse, r);
  } else {
    std::copy(mp, mp + 9, r);
    singular = 1;
    if (reportSingular) ReportMatrixInvalid(node.Rang_fils);
  }
  double t[3];
  for (int i = 0; i < 3; ++i) {
    double rotated = r[3 * i] * oc[0] + r[3 * i + 1] * oc[1] + r[3 * i + 2] * oc[2];
    t[i] = parentLength * op[i] - childLength * rotated;
  }
  node.transformation = KOVStepMakeTransformation(r, t);
}

bool KOVStepSdaiAssembly::ComputeCDSRPlacement(KOVStpAsmNode& node) {
  int rank = static_cast<int>(&node - nodes.data());
  int v = -1, w = -1;
  TestInversion(rank, v, w);
  if (v == -1) v = 0;
  if (v == 1) node.repsInverted = 1;
  if (w == -1) w = v;
  DXSdaiAppInstance* item1 = KOVStepAttrInstance(node.transformationOperator, "TRANSFORM_ITEM_1");
  DXSdaiAppInstance* item2 = KOVStepAttrInstance(node.transformationOperator, "TRANSFORM_ITEM_2");
  DXSdaiAppInstance* a = (w == v) ? item1 : item2;
  DXSdaiAppInstance* b = (w == v) ? item2 : item1;
  if (!a) {
    node.transformation = Identity();
    return true;
  }
  if (!b) return false;
  DXSdaiAppInstance* rep1 = KOVStepAttrInstance(node.RR, "REP_1");
  DXSdaiAppInstance* rep2 = KOVStepAttrInstance(node.RR, "REP_2");
  // With v = 0, A sits in the child's representation REP_1; with v = 1 the roles of the two sides swap.
  DXSdaiAppInstance* parentRep = v == 0 ? rep2 : rep1;
  DXSdaiAppInstance* childRep = v == 0 ? rep1 : rep2;
  DXSdaiAppInstance* parentItem = v == 0 ? b : a;
  DXSdaiAppInstance* childItem = v == 0 ? a : b;
  double parentLength = LengthFactorOf(parentRep);
  double childLength = childRep == parentRep ? parentLength : LengthFactorOf(childRep);
  int singular = 0;
  PlaceFromAxes(parentItem, parentLength, childItem, childLength, node, true, singular);
  return true;
}

int KOVStepSdaiAssembly::BuildOccurrencesFromCDSR(int count, DXSdaiIterInstance& iterator) {
  InitFilteredOccurrences();
  nodes.clear();
  nodes.reserve(static_cast<size_t>(productCount) + 2 * static_cast<size_t>(count));
  nodeCount = 0;
  int k = 0;
  auto fail = [this, &k]() {
    nodes.resize(k);
    nodeCount = k;
    return 1;
  };
  iterator.Beginning();
  while (iterator.Next()) {
    DXSdaiAppInstance* cdsr = iterator.GetCurrentMember();
    if (static_cast<int>(nodes.size()) == k)
      nodes.emplace_back();
    else
      nodes[k] = KOVStpAsmNode();
    KOVStpAsmNode& node = nodes[k];
    if (!cdsr) return fail();
    node.cdsr = cdsr;
    node.RR = KOVStepAttrInstance(cdsr, "REPRESENTATION_RELATION");
    DXSdaiAppInstance* shape = KOVStepAttrInstance(cdsr, "REPRESENTED_PRODUCT_RELATION");
    DXSdaiAppInstance* nauo = shape ? KOVStepAttrInstance(shape, "DEFINITION") : nullptr;
    if (!node.RR || !nauo) return fail();
    node.NAUO = nauo;
    node.name = KOVStepAttrText(nauo, "ID");
    if (node.name.IsNull() || node.name == " ") node.name = KOVStepAttrText(nauo, "NAME");
    node.description = KOVStepAttrText(nauo, "DESCRIPTION");

    DXSdaiAppInstance* relating = KOVStepAttrInstance(nauo, "RELATING_PRODUCT_DEFINITION");
    auto parent = relating ? definitionToProduct.find(relating->GetId()) : definitionToProduct.end();
    if (parent == definitionToProduct.end()) return fail();
    node.Rang_pere = parent->second;
    products[node.Rang_pere].isAPart = 0;
    DXSdaiAppInstance* related = KOVStepAttrInstance(nauo, "RELATED_PRODUCT_DEFINITION");
    auto child = related ? definitionToProduct.find(related->GetId()) : definitionToProduct.end();
    if (child == definitionToProduct.end()) return fail();
    node.Rang_fils = child->second;
    if (node.Rang_pere == node.Rang_fils) continue;
    products[node.Rang_fils].isAChild = 1;
    if (IsFilteredOut(nauo)) continue;

    products[node.Rang_pere].children.push_back(k);
    node.transformationOperator = KOVStepAttrInstance(node.RR, "TRANSFORMATION_OPERATOR");
    if (!node.transformationOperator) {
      products[node.Rang_pere].children.pop_back();
      return fail();
    }
    nodeCount = k + 1;  // TestInversion reads the record being built
    if (!ComputeCDSRPlacement(node)) {
      products[node.Rang_pere].children.pop_back();
      return fail();
    }
    ++k;
  }
  GetStepTrace()->TraPut(5, "FIN Boucle sur les CDSR\n");
  nodes.resize(k);
  nodeCount = k;
  return 0;
}

int KOVStepSdaiAssembly::GetShapeDefinitionRepresentations(DXSdaiAggrInstance* sdrs, std::vector<int>& ranks,
                                                           std::vector<DXSdaiAppInstance*>& representations) {
  if (!sdrs) return 1;
  ranks.clear();
  representations.clear();
  for (DXSdaiAppInstance* sdr : Members(sdrs)) {
    DXSdaiAppInstance* definition = sdr ? KOVStepAttrInstance(sdr, "DEFINITION") : nullptr;
    if (definition && definition->IsKindOf("SHAPE_ASPECT")) continue;
    ranks.push_back(-1);
    representations.push_back(nullptr);
    if (!definition) continue;
    DXSdaiAppInstance* productDefinition = KOVStepAttrInstance(definition, "DEFINITION");
    if (!productDefinition) continue;
    auto it = definitionToProduct.find(productDefinition->GetId());
    ranks.back() = it != definitionToProduct.end() ? it->second : -1;
    representations.back() = KOVStepAttrInstance(sdr, "USED_REPRESENTATION");
  }
  return 0;
}

int KOVStepSdaiAssembly::ComputeMappedItemPlacement(DXSdaiAppInstance* mappedItem, DXSdaiAppInstance* parentRepresentation,
                                                    std::unique_ptr<KOVMathTransformation>& out) {
  DXSdaiAppInstance* source = mappedItem ? KOVStepAttrInstance(mappedItem, "MAPPING_SOURCE") : nullptr;
  DXSdaiAppInstance* origin = source ? KOVStepAttrInstance(source, "MAPPING_ORIGIN") : nullptr;
  DXSdaiAppInstance* target = mappedItem ? KOVStepAttrInstance(mappedItem, "MAPPING_TARGET") : nullptr;
  if (!origin || !target) return 1;
  DXSdaiAppInstance* mapped = KOVStepAttrInstance(source, "MAPPED_REPRESENTATION");
  double childLength = LengthFactorOf(mapped);
  double parentLength = (parentRepresentation && parentRepresentation != mapped) ? LengthFactorOf(parentRepresentation)
                                                                                  : childLength;
  KOVStpAsmNode scratch;
  scratch.Rang_fils = -1;
  int singular = 0;
  PlaceFromAxes(target, parentLength, origin, childLength, scratch, false, singular);
  out = std::move(scratch.transformation);
  return singular ? 2 : 0;
}

void KOVStepSdaiAssembly::RecordProductFromRepresentation(DXSdaiAppInstance* representation, int& rank) {
  int k = productCount;
  KOVUnicodeString name = KOVStepAttrText(representation, "NAME");
  for (int i = 0; i < k; ++i)
    if (products[i].name == name) name = name + "_" + std::to_string(k);
  products.emplace_back();
  products[k].name = name;
  ++productCount;
  rank = k;
}

int KOVStepSdaiAssembly::BuildOccurrencesFromMappedItems() {
  if (!model) return 1;
  int mappedItems = CountExtent("MAPPED_ITEM");
  if (mappedItems == 0) return 0;
  nodes.clear();
  nodes.reserve(static_cast<size_t>(productCount) + 2 * static_cast<size_t>(mappedItems));
  nodeCount = 0;

  DXSdaiEntityDefinition* definition = model->GetEntityDefinition("SHAPE_DEFINITION_REPRESENTATION");
  DXSdaiAggrInstance empty;
  std::vector<int> ranks;
  std::vector<DXSdaiAppInstance*> representations;
  if (GetShapeDefinitionRepresentations(definition ? definition->GetExtent() : &empty, ranks, representations) != 0)
    return 1;
  // The product of a representation is that of its first shape definition representation with a product.
  std::unordered_map<const DXSdaiAppInstance*, int> productOfRepresentation;
  for (size_t j = 0; j < ranks.size(); ++j)
    if (representations[j] && ranks[j] >= 0) productOfRepresentation.emplace(representations[j], ranks[j]);

  for (size_t slot = 0; slot < ranks.size(); ++slot) {
    DXSdaiAppInstance* shape = representations[slot];
    int parentRank = ranks[slot];
    if (parentRank < 0 || !shape) continue;
    for (DXSdaiAppInstance* item : Members(KOVStepAttrAggregate(shape, "ITEMS"))) {
      if (!item || !item->IsKindOf("MAPPED_ITEM")) continue;
      DXSdaiAppInstance* source = KOVStepAttrInstance(item, "MAPPING_SOURCE");
      DXSdaiAppInstance* childRep = source ? KOVStepAttrInstance(source, "MAPPED_REPRESENTATION") : nullptr;
      if (!childRep) continue;
      auto known = productOfRepresentation.find(childRep);
      int childRank = known != productOfRepresentation.end() ? known->second : -1;
      std::unique_ptr<KOVMathTransformation> placement;
      int placed = ComputeMappedItemPlacement(item, shape, placement);
      if (placed == 2) ReportMatrixInvalid(childRank);
      if (placed == 1)
        GetStepTrace()->TraPut(3, "<E> KOVStepSdaiAssembly: mapped item %s without placement\n",
                               item->GetLabel().c_str());
      if (childRank == -1) RecordProductFromRepresentation(childRep, childRank);

      int n = nodeCount;
      nodes.emplace_back();
      KOVStpAsmNode& node = nodes[n];
      node.Rang_pere = parentRank;
      node.Rang_fils = childRank;
      node.transformation = std::move(placement);
      products[parentRank].children.push_back(n);
      ++nodeCount;
      products[parentRank].isAPart = 0;
      products[parentRank].shapeRepresentations.assign(1, shape);
      products[childRank].shapeRepresentations.assign(1, childRep);
      products[childRank].isAChild = 1;
    }
  }
  return 0;
}
