// KOVStepAssemblyOccurrences: builds the occurrence table, from CDSR instances or from mapped items.
#pragma once
#include <string>
#include <unordered_set>
#include <vector>

class DXSdaiAggrInstance;
class DXSdaiAppInstance;
class DXSdaiIterInstance;
class KOVStepSdaiAssembly;

class KOVStepAssemblyOccurrences {
 public:
  explicit KOVStepAssemblyOccurrences(KOVStepSdaiAssembly& builder) : _builder(builder) {}

  // 0 success, 1 when a required instance is missing (the records written so far stay).
  int BuildOccurrencesFromCDSR(int count, DXSdaiIterInstance& iterator);
  // 0 success (also without any mapped item), 1 without model or shape definition representations.
  int BuildOccurrencesFromMappedItems();
  // 1 when the link has a resolved input filter (the occurrences it leaves out are then known), else 0.
  int InitFilteredOccurrences();
  bool IsFilteredOut(DXSdaiAppInstance* nauo);
  // One slot per shape definition representation not of a shape aspect: its product rank (-1 none) and its
  // USED_REPRESENTATION. 1 without the aggregate.
  int GetShapeDefinitionRepresentations(DXSdaiAggrInstance* sdrs, std::vector<int>& ranks,
                                        std::vector<DXSdaiAppInstance*>& representations);

 private:
  KOVStepSdaiAssembly& _builder;
  std::unordered_set<std::string> _filteredOccurrences;
};
