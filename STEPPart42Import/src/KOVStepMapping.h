// KOVStepMapping: the process-wide entity-name table that turns STEP instances into elements.
#pragma once
#include <memory>
#include <unordered_set>
#include <vector>

#include "KOVStepConstructor.h"

class KOVStepImpElement;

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
  // with a report line and a trace when the instance's type has no entry or its construction failed. An element
  // that builds its basis or children passes itself as from: an instance that leads back to one it was built
  // from, or that is nested deeper than kMaxNesting, is refused with a message and an empty handle.
  KOVBaseUnknown_var Construct(DXSdaiAppInstance* instance, double angle, double length,
                               const KOVStepImpElement* from = nullptr) const;

  static constexpr int kMaxNesting = 64;
  // The report line, trace and message of an instance refused because its geometry leads back to it (cycle) or
  // nests deeper than kMaxNesting; once per instance, however often it is asked for.
  void Refuse(DXSdaiAppInstance* instance, bool cycle) const;

 private:
  const KOVStepConstructor* Search(DXSdaiAppInstance* instance) const;
  std::vector<std::unique_ptr<KOVStepConstructor>> _entries;
  mutable std::unordered_set<const DXSdaiAppInstance*> _refused;
};

// The table, built on first use from the current STEP options.
KOVStepMapping* InternalMapping();
void InitializeInternalMapping();
void DeleteInternalMapping();
