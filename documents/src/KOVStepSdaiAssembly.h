// KOVStepSdaiAssembly: builds the product and occurrence records of one read Part 21 file.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVStpAsmNode.h"
#include "KOVStpAsmProd.h"
#include "KOVTypes.h"

class DXSdaiAppInstance;
class DXSdaiAggrInstance;
class DXSdaiIterInstance;
class DXSdaiModel;
class KOVMathTransformation;
class KOVStepSdaiLink;

// Decimal digits of an unsigned number, no sign, no leading zero.
KOVDXUnicodeString ToDecimalString(std::uint64_t value);

class KOVStepSdaiAssembly {
 public:
  // Result codes of BuildProductStructure.
  enum { BuildOk = 0, BuildNoModel = 1, BuildFailed = 5, BuildCycle = 7 };

  explicit KOVStepSdaiAssembly(KOVStepSdaiLink* link);
  virtual ~KOVStepSdaiAssembly();
  KOVStepSdaiAssembly(const KOVStepSdaiAssembly&) = delete;
  KOVStepSdaiAssembly& operator=(const KOVStepSdaiAssembly&) = delete;

  int BuildProductStructure(DXSdaiModel* model, int assemblyKind, const KOVUnicodeString& baseName, int mode);

  KOVStpAsmProd* GetProd(int rank);
  int GetProdSize() const { return productCount; }
  KOVStpAsmNode* GetNode(int rank);
  int GetNodeSize() const { return nodeCount; }
  int GetRootRank() const;
  int GetPartAttributes(KOVUnicodeString& id, KOVUnicodeString& name, KOVUnicodeString& version,
                        KOVUnicodeString& description, int& makeOrBuy);
  int FindReferencedDocument(DXSdaiAppInstance* item, DXSdaiAppInstance*& document);
  int FindEquivalentDocument(DXSdaiAppInstance* document, DXSdaiAppInstance*& relatedProduct);

  // Products (selection and recording).
  HRESULT GetProductDefinitions(DXSdaiModel* model, std::vector<DXSdaiAppInstance*>& definitions);
  HRESULT BuildProducts(const std::vector<DXSdaiAppInstance*>& definitions, const KOVUnicodeString& defaultName);

  // Shape representations of products.
  int AssignShapeRepresentations();
  DXSdaiAppInstance* GetExternalDocument(DXSdaiAppInstance* representation, int rank);
  void GetSiblingRepresentations(DXSdaiAppInstance* representation, std::vector<DXSdaiAppInstance*>& out);
  int HasOwnGeometry(DXSdaiAppInstance* representation, int force);
  void GetUsedRepresentation(int rank, DXSdaiAppInstance*& representation);
  void InitRelatedRepresentationMap();
  void InitExternalDocumentMap();
  void InitRepresentationMaps();

  // Occurrences and placements.
  int BuildOccurrencesFromCDSR(int count, DXSdaiIterInstance& iterator);
  int BuildOccurrencesFromMappedItems();
  int InitFilteredOccurrences();
  bool IsFilteredOut(DXSdaiAppInstance* nauo);
  void TestInversion(int rank, int& representationInversion, int& itemInversion);
  HRESULT InitDefinitionShapeMap();
  // Reads the axes and origin (unscaled) of an AXIS2_PLACEMENT_3D: 1 read, 0 when the placement or its
  // LOCATION is missing. Missing AXIS and REF_DIRECTION take (0,0,1) and (1,0,0).
  int ReadAxisPlacement(DXSdaiAppInstance* placement, double x[3], double y[3], double z[3], double& ox, double& oy,
                        double& oz);
  int GetShapeDefinitionRepresentations(DXSdaiAggrInstance* sdrs, std::vector<int>& ranks,
                                        std::vector<DXSdaiAppInstance*>& representations);
  // Placement of a mapped item inside parentRepresentation: 0 done, 1 missing data (out untouched),
  // 2 origin matrix not invertible.
  int ComputeMappedItemPlacement(DXSdaiAppInstance* mappedItem, DXSdaiAppInstance* parentRepresentation,
                                 std::unique_ptr<KOVMathTransformation>& out);

  // Dictionaries of the PDM readers, keyed by instance label.
  std::unordered_map<std::string, DXSdaiAppInstance*> externalIdentifications;
  std::unordered_map<std::string, DXSdaiAppInstance*> referencedDocuments;
  std::unordered_map<std::string, DXSdaiAppInstance*> equivalentDocuments;
  bool externalIdentificationsBuilt = false;
  bool referencedDocumentsBuilt = false;
  bool equivalentDocumentsBuilt = false;

 private:
  int CountExtent(const char* entityName);
  void RecordProductFromRepresentation(DXSdaiAppInstance* representation, int& rank);
  bool ComputeCDSRPlacement(KOVStpAsmNode& node);
  void PlaceFromAxes(DXSdaiAppInstance* parentSide, double parentLength, DXSdaiAppInstance* childSide,
                     double childLength, KOVStpAsmNode& node, bool reportSingular, int& singular);
  int DetectCycles();
  void AddSyntheticRoot();
  void DumpStructure() const;
  bool MultiRootOption() const;
  void ReportMatrixInvalid(int childRank);

  DXSdaiModel* model = nullptr;
  std::map<std::uint64_t, DXSdaiAppInstance*> definitionToShape;
  std::map<std::uint64_t, int> definitionToProduct;
  std::unordered_map<std::string, std::vector<DXSdaiAppInstance*>> relatedRepresentations;
  std::unordered_map<std::string, DXSdaiAppInstance*> externalDocuments;
  std::map<std::uint64_t, std::uint64_t> representationToDefinition;
  std::map<std::uint64_t, std::vector<DXSdaiAppInstance*>> definitionToRepresentations;
  // Shaped definition to the USED_REPRESENTATION of its first shape definition representation in file order.
  std::unordered_map<const DXSdaiAppInstance*, DXSdaiAppInstance*> usedRepresentations;
  bool usedRepresentationsBuilt = false;
  // Grown as the file needs: the sizes the build computes are only reserves.
  std::vector<KOVStpAsmProd> products;
  int productCount = 0;
  std::vector<KOVStpAsmNode> nodes;
  int nodeCount = 0;
  bool relatedRepresentationsBuilt = false;
  bool hasRelatedRepresentations = false;
  bool externalDocumentsBuilt = false;
  bool hasExternalDocuments = false;
  bool representationMapsBuilt = false;
  int assemblyKind = 1;
  KOVStepSdaiLink* link = nullptr;
  std::unordered_set<std::string> filteredOccurrences;
};
