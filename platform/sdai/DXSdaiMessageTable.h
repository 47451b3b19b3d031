// DXSdaiMessageTable: the one table of the reader's message texts, by diagnostic kind.
#pragma once
#include <string>

#include "DXSdaiDiagnostic.h"
#include "DXSdaiInternal.h"

class DXSDAI_INTERNAL DXSdaiMessageTable {
 public:
  // The fixed text of a kind, e.g. "syntax error".
  static const char* Text(DXSdaiDiagnosticKind kind);
  // The text followed by ": detail" when there is a detail.
  static std::string Compose(DXSdaiDiagnosticKind kind, const std::string& detail);
  // "line L, column C: message (#id)", as traced.
  static std::string Format(const DXSdaiDiagnostic& diagnostic);
};
