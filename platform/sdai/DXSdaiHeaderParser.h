// DXSdaiHeaderParser: reads the opening keyword, the HEADER section and finds where the first DATA section begins.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "DXSdaiDiagnostic.h"
#include "DXSdaiInternal.h"

struct DXSdaiHeader;

class DXSDAI_INTERNAL DXSdaiHeaderParser {
 public:
  enum Result : int { Ok = 0, NoHeader = 2, NoData = 3 };
  // Fills `header` and `dataStart` (the first byte after `DATA...;`). Faults are appended to `diagnostics`
  // with offsets only; the caller computes lines and columns.
  static Result Parse(std::string_view text, DXSdaiHeader& header, std::uint64_t& dataStart,
                      std::vector<DXSdaiDiagnostic>& diagnostics);
};
