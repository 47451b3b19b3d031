// KOVISAXLocator: where the parser is in the document while it calls a content handler.
#pragma once

class KOVISAXLocator {
 public:
  virtual ~KOVISAXLocator() = default;
  // 1-based; 0 when unknown.
  virtual long GetLineNumber() const = 0;
  virtual long GetColumnNumber() const = 0;
};
