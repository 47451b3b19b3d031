// KOVISAXLocator: where the parser is in the document while it calls a content handler.
#pragma once
#include "KOVExport.h"

class KOV_EXPORT KOVISAXLocator {
 public:
  virtual ~KOVISAXLocator() = default;
  // 1-based; 0 when unknown.
  virtual long GetLineNumber() const = 0;
  virtual long GetColumnNumber() const = 0;
};
