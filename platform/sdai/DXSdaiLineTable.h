// DXSdaiLineTable: line and column of a byte offset, from a table of line starts built when first needed.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "DXSdaiInternal.h"

class DXSDAI_INTERNAL DXSdaiLineTable {
 public:
  explicit DXSdaiLineTable(std::string_view text) : _text(text) {}
  // 1-based line and column (in bytes); a CR LF pair ends one line.
  void Locate(std::uint64_t offset, std::uint32_t& line, std::uint32_t& column);

 private:
  std::string_view _text;
  std::vector<std::uint64_t> _starts;
  bool _built = false;
};
