// KOVStepAssemblyCycles: finds the occurrences that close a cycle of products and drops the occurrence table.
#pragma once

class KOVStepSdaiAssembly;

class KOVStepAssemblyCycles {
 public:
  explicit KOVStepAssemblyCycles(KOVStepSdaiAssembly& builder) : _builder(builder) {}

  // 1 when a cycle was found: each is reported, every occurrence is dropped and the first product becomes the part
  // the file is read as; 0 otherwise.
  int DetectCycles();

 private:
  KOVStepSdaiAssembly& _builder;
};
