// DXSdaiInstanceBoundary: the text rule of a likely instance start, `; blanks #digits blanks =`, shared by the
// lexer (which bounds its search for a string's end by it) and the chunk splitter (which cuts the text at it).
#pragma once
#include <cstdint>
#include <string_view>

#include "DXSdaiInternal.h"

class DXSDAI_INTERNAL DXSdaiInstanceBoundary {
 public:
  // The '#' of the first `; blanks #digits blanks =` at or after `from`, or `end` when there is none.
  static std::uint64_t Next(std::string_view text, std::uint64_t from, std::uint64_t end);
};
