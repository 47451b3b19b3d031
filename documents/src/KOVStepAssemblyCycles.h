// KOVStepAssemblyCycles: walks the products once, finds the occurrences that close a cycle, and gives the order,
// children before parents, that every roll-up of the product structure follows.
#pragma once
#include <vector>

class KOVStepSdaiAssembly;

class KOVStepAssemblyCycles {
 public:
  explicit KOVStepAssemblyCycles(KOVStepSdaiAssembly& builder) : _builder(builder) {}

  // 1 when a root reaches a cycle: each is reported, every occurrence is dropped and the first product becomes the
  // part the file is read as. Otherwise 0: a cycle no root reaches loses only its closing occurrences, each with a
  // warning naming its instances, and a product of it that nothing else uses becomes a root. Either way the
  // builder's order is made.
  int DetectCycles();

  // Every product rank once, each after the children its occurrences reach. A product on a cycle comes before the
  // ancestor its cycle leads back to: an occurrence whose child comes later closes a cycle.
  std::vector<int> ChildrenFirst() const;

 private:
  KOVStepSdaiAssembly& _builder;
};
