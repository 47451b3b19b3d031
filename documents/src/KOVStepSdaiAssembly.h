// KOVStepSdaiAssembly: builds the product and occurrence records of one read Part 21 file.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVStpAsmNode.h"
#include "KOVStpAsmProd.h"
#include "KOVTypes.h"

class DXSdaiAppInstance;
class DXSdaiModel;
class KOVStepAssemblyCycles;
class KOVStepAssemblyOccurrences;
class KOVStepAssemblyPlacements;
class KOVStepAssemblyProducts;
class KOVStepAssemblyShapes;
class KOVStepSdaiLink;

// Decimal digits of an unsigned number, no sign, no leading zero.
KOVDXUnicodeString ToDecimalString(std::uint64_t value);

// The builder holds the product and occurrence tables; each step of the build is a helper class of one concept
// (products, occurrences, placements, shape representations, cycles) working on them.
class KOVStepSdaiAssembly {
 public:
  // Result codes of BuildProductStructure.
  enum { BuildOk = 0, BuildNoModel = 1, BuildFailed = 5, BuildCycle = 7 };

  explicit KOVStepSdaiAssembly(KOVStepSdaiLink* link);
  virtual ~KOVStepSdaiAssembly();
  KOVStepSdaiAssembly(const KOVStepSdaiAssembly&) = delete;
  KOVStepSdaiAssembly& operator=(const KOVStepSdaiAssembly&) = delete;

  int BuildProductStructure(DXSdaiModel* model, int assemblyKind, const KOVUnicodeString& baseName, int mode);
  // After a failed build: no occurrence, no synthetic root, product 0 the root standing for the whole file.
  void MakeSinglePart(const KOVUnicodeString& baseName);

  KOVStpAsmProd* GetProd(int rank);
  int GetProdSize() const { return productCount; }
  KOVStpAsmNode* GetNode(int rank);
  int GetNodeSize() const { return nodeCount; }
  int GetRootRank() const;
  // Every product rank once, children before parents: the one order of the structure's roll-ups. Made by the cycle
  // check, or from the tables as they stand when the build had none.
  const std::vector<int>& ChildrenFirstOrder();
  int GetPartAttributes(KOVUnicodeString& id, KOVUnicodeString& name, KOVUnicodeString& version,
                        KOVUnicodeString& description, int& makeOrBuy);
  int FindReferencedDocument(DXSdaiAppInstance* item, DXSdaiAppInstance*& document);
  int FindEquivalentDocument(DXSdaiAppInstance* document, DXSdaiAppInstance*& relatedProduct);

  // Dictionaries of the PDM readers, keyed by instance label.
  std::unordered_map<std::string, DXSdaiAppInstance*> externalIdentifications;
  std::unordered_map<std::string, DXSdaiAppInstance*> referencedDocuments;
  std::unordered_map<std::string, DXSdaiAppInstance*> equivalentDocuments;
  bool externalIdentificationsBuilt = false;
  bool referencedDocumentsBuilt = false;
  bool equivalentDocumentsBuilt = false;

 private:
  friend class KOVStepAssemblyCycles;
  friend class KOVStepAssemblyOccurrences;
  friend class KOVStepAssemblyPlacements;
  friend class KOVStepAssemblyProducts;
  friend class KOVStepAssemblyShapes;

  int CountExtent(const char* entityName);
  int CountRoots() const;
  void AddSyntheticRoot();
  void DumpStructure() const;
  static bool MultiRootOption();
  void ReportMatrixInvalid(int childRank);
  void SetChildrenFirst(std::vector<int> order);
  void ForgetChildrenFirst();

  DXSdaiModel* model = nullptr;
  std::map<std::uint64_t, int> definitionToProduct;
  // Grown as the file needs: the sizes the build computes are only reserves.
  std::vector<KOVStpAsmProd> products;
  int productCount = 0;
  std::vector<KOVStpAsmNode> nodes;
  int nodeCount = 0;
  int syntheticRoot = -1;  // rank of "Assy_Root" once added
  std::vector<int> childrenFirst;
  bool childrenFirstMade = false;
  int assemblyKind = 1;
  KOVStepSdaiLink* link = nullptr;
  std::unique_ptr<KOVStepAssemblyShapes> shapes;
  std::unique_ptr<KOVStepAssemblyPlacements> placements;
  std::unique_ptr<KOVStepAssemblyOccurrences> occurrences;
};
