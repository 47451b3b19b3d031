// KOVSAXParseException: what the parser tells an error handler about one problem in a document.
#pragma once
#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVSAXParseException {
 public:
  KOVSAXParseException(KOVUnicodeString message, long line = 0, long column = 0)
      : _message(std::move(message)), _line(line), _column(column) {}

  const KOVUnicodeString& GetMessage() const { return _message; }
  long GetLineNumber() const { return _line; }
  long GetColumnNumber() const { return _column; }

 private:
  KOVUnicodeString _message;
  long _line;
  long _column;
};
