// KOVStepAssemblyPlacements: the placement of a child product in its parent, from a pair of axis placements.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "KOVTypes.h"

class DXSdaiAppInstance;
class KOVMathTransformation;
class KOVStepSdaiAssembly;
class KOVStpAsmNode;

class KOVStepAssemblyPlacements {
 public:
  explicit KOVStepAssemblyPlacements(KOVStepSdaiAssembly& builder) : _builder(builder) {}

  // Whether the occurrence's relationship names the child's representation second (representation inversion 1)
  // and its operator the child's item second (item inversion 1); outputs untouched when it cannot tell.
  void TestInversion(int rank, int& representationInversion, int& itemInversion);
  // Product definition to its shape definition representation: S_OK, E_FAIL when empty, E_UNEXPECTED on a null one.
  HRESULT InitDefinitionShapeMap();
  // The placement of a CDSR occurrence into its transformation: false when an item of the operator is missing.
  bool ComputeCDSRPlacement(KOVStpAsmNode& node);
  // Placement of a mapped item inside parentRepresentation: 0 done, 1 missing data (out untouched),
  // 2 origin matrix not invertible.
  int ComputeMappedItemPlacement(DXSdaiAppInstance* mappedItem, DXSdaiAppInstance* parentRepresentation,
                                 std::unique_ptr<KOVMathTransformation>& out);

 private:
  struct Units {
    double length = 1.0;
    std::vector<std::string> trace;  // the lines each use of the context traces
  };
  double LengthFactorOf(DXSdaiAppInstance* representation);
  // The child-side placement mapped onto the parent-side one, each origin in the unit of its own representation;
  // singular is 1 when the child-side axes cannot be inverted (reported when asked).
  void PlaceFromAxes(DXSdaiAppInstance* parentSide, double parentLength, DXSdaiAppInstance* childSide,
                     double childLength, KOVStpAsmNode& node, bool reportSingular, int& singular);

  KOVStepSdaiAssembly& _builder;
  std::map<std::uint64_t, DXSdaiAppInstance*> _definitionToShape;
  std::unordered_map<const DXSdaiAppInstance*, Units> _unitsOfContext;
};
