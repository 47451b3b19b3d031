// The short text summary of a host record: the product tree, the counts, validation and messages.
#pragma once
#include <string>

#include "KOVHostRecord.h"

class KOVHostSummary {
 public:
  // maxTreeLines bounds the tree of a large assembly (shared sub-assemblies are printed at every use).
  static std::string ToText(const KOVHostRecord& record, size_t maxTreeLines = 400);
  static const char* SeverityText(int severity);
};
