// KOVStepAssemblyShapes: finds the shape representations of each product of the occurrence table.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class DXSdaiAppInstance;
class KOVStepSdaiAssembly;

// The lookup tables are built once, on first use, from the builder's model.
class KOVStepAssemblyShapes {
 public:
  explicit KOVStepAssemblyShapes(KOVStepSdaiAssembly& builder) : _builder(builder) {}

  // 0, or 1 when an occurrence names a product or representation that is not there.
  int AssignShapeRepresentations();
  // The document an external representation stands for (null when none); a "_QRT_" name is kept on the product.
  DXSdaiAppInstance* GetExternalDocument(DXSdaiAppInstance* representation, int rank);
  // The other representations of the shape definition the representation is used by.
  void GetSiblingRepresentations(DXSdaiAppInstance* representation, std::vector<DXSdaiAppInstance*>& out);
  // 1 when the representation holds an item other than mapped items and placements (always 1 outside the
  // mapped-item structure unless forced), else 0.
  int HasOwnGeometry(DXSdaiAppInstance* representation, int force);
  // The USED_REPRESENTATION of the first shape definition representation of the product's definition.
  void GetUsedRepresentation(int rank, DXSdaiAppInstance*& representation);
  void InitRelatedRepresentationMap();
  void InitExternalDocumentMap();
  void InitRepresentationMaps();

 private:
  KOVStepSdaiAssembly& _builder;
  std::unordered_map<std::string, std::vector<DXSdaiAppInstance*>> _relatedRepresentations;
  std::unordered_map<std::string, DXSdaiAppInstance*> _externalDocuments;
  std::map<std::uint64_t, std::uint64_t> _representationToDefinition;
  std::map<std::uint64_t, std::vector<DXSdaiAppInstance*>> _definitionToRepresentations;
  // Shaped definition to the USED_REPRESENTATION of its first shape definition representation in file order.
  std::unordered_map<const DXSdaiAppInstance*, DXSdaiAppInstance*> _usedRepresentations;
  bool _usedRepresentationsBuilt = false;
  bool _relatedRepresentationsBuilt = false;
  bool _hasRelatedRepresentations = false;
  bool _externalDocumentsBuilt = false;
  bool _hasExternalDocuments = false;
  bool _representationMapsBuilt = false;
};
