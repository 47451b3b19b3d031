// KOVStpAsmNode: plain record of one assembly occurrence (a child product placed in a parent product).
#pragma once
#include <memory>

#include "KOVDXGvp.h"
#include "KOVMathTransformation.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;

class KOVStpAsmNode {
 public:
  KOVStpAsmNode() = default;
  ~KOVStpAsmNode();
  KOVStpAsmNode(KOVStpAsmNode&&) = default;
  KOVStpAsmNode& operator=(KOVStpAsmNode&&) = default;

  // Writes the record to the STEP trace at level 3.
  void dump() const;

  int Rang_pere = -1;
  int Rang_fils = -1;
  DXSdaiAppInstance* NAUO = nullptr;
  DXSdaiAppInstance* cdsr = nullptr;
  DXSdaiAppInstance* RR = nullptr;
  DXSdaiAppInstance* transformationOperator = nullptr;
  // Placement of the child in the parent; null when the file gave none that could be read.
  std::unique_ptr<KOVMathTransformation> transformation;
  KOVUnicodeString name;
  KOVUnicodeString description;
  KOVDXGvp fileGvp;
  int fileGvpRead = 0;
  KOVDXGvp computedGvp;
  int computedGvpDone = 0;
  int repsInverted = 0;
};
