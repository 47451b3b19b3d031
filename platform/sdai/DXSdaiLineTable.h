// DXSdaiLineTable: line and column of a byte offset, from a table of line starts built as far as asked.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "DXSdaiInternal.h"

class DXSDAI_INTERNAL DXSdaiLineTable {
 public:
  explicit DXSdaiLineTable(std::string_view text) : _text(text), _starts{0} {}
  // 1-based line and column (in bytes); a CR LF pair ends one line. The text is scanned only up to the
  // largest offset asked so far.
  void Locate(std::uint64_t offset, std::uint32_t& line, std::uint32_t& column);

 private:
  std::string_view _text;
  std::vector<std::uint64_t> _starts;
  std::uint64_t _scanned = 0;
};
