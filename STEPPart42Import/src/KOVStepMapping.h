// KOVStepMapping: the process-wide entity-name table that turns STEP instances into elements.
#pragma once
#include <memory>
#include <vector>

#include "KOVStepConstructor.h"

class KOVStepMapping {
 public:
  KOVStepMapping() = default;
  ~KOVStepMapping() = default;
  KOVStepMapping(const KOVStepMapping&) = delete;
  KOVStepMapping& operator=(const KOVStepMapping&) = delete;

  // The mapping takes ownership of the entry.
  void Add(KOVStepConstructor* entry);
  int Size() const { return static_cast<int>(_entries.size()); }
  // The element of the instance built with the factors of its context (angle, length), or an empty handle
  // with a report line and a trace when the instance's type has no entry or its construction failed.
  KOVBaseUnknown_var Construct(DXSdaiAppInstance* instance, double angle, double length) const;

 private:
  const KOVStepConstructor* Search(DXSdaiAppInstance* instance) const;
  std::vector<std::unique_ptr<KOVStepConstructor>> _entries;
};

// The table, built on first use from the current STEP options.
KOVStepMapping* InternalMapping();
void InitializeInternalMapping();
void DeleteInternalMapping();
