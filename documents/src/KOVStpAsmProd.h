// KOVStpAsmProd: plain record of one product of a Part 21 file's product structure.
#pragma once
#include <cstdint>
#include <vector>

#include "KOVDXGvp.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;

class KOVStpAsmProd {
 public:
  KOVStpAsmProd() = default;
  ~KOVStpAsmProd();
  KOVStpAsmProd(const KOVStpAsmProd&) = default;
  KOVStpAsmProd(KOVStpAsmProd&&) = default;
  KOVStpAsmProd& operator=(const KOVStpAsmProd&) = default;
  KOVStpAsmProd& operator=(KOVStpAsmProd&&) = default;

  // A root is a product nobody uses whose kind is assembly (0, 2) or whole-file part (3).
  bool IsRoot() const;
  // Writes the record to the STEP trace at level 3.
  void dump() const;

  DXSdaiAppInstance* productDefinition = nullptr;
  std::vector<DXSdaiAppInstance*> productDefinitions;
  DXSdaiAppInstance* avpRepresentation = nullptr;
  std::vector<DXSdaiAppInstance*> shapeRepresentations;
  KOVUnicodeString name;
  KOVUnicodeString productName;
  KOVUnicodeString version;
  KOVUnicodeString description;
  KOVUnicodeString externalName;
  int makeOrBuy = 0;
  int isAPart = -1;
  int isAChild = 0;
  int isExternal = 0;
  std::uint64_t formationNumber = 0;  // instance number of the formation
  KOVDXGvp fileGvp;
  int fileGvpRead = 0;
  int computedGvpStatus = -1;
  KOVDXGvp computedGvp;
  int pendingInstances = 0;
  int avpChildCount = 0;
  // Ranks of the occurrences whose parent is this product, in recording order.
  std::vector<int> children;
};
