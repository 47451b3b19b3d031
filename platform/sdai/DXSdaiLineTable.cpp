// DXSdaiLineTable: line and column of a byte offset, from a table of line starts built as far as asked.
#include "DXSdaiLineTable.h"

#include <algorithm>
#include <cstring>

void DXSdaiLineTable::Locate(std::uint64_t offset, std::uint32_t& line, std::uint32_t& column) {
  if (offset > _text.size()) offset = _text.size();
  const char* base = _text.data();
  while (_scanned < offset) {
    const void* nl = std::memchr(base + _scanned, '\n', offset - _scanned);
    if (!nl) {
      _scanned = offset;
      break;
    }
    _scanned = static_cast<std::uint64_t>(static_cast<const char*>(nl) - base) + 1;
    _starts.push_back(_scanned);
  }
  const auto it = std::upper_bound(_starts.begin(), _starts.end(), offset);
  const size_t index = static_cast<size_t>(it - _starts.begin()) - 1;
  line = static_cast<std::uint32_t>(index + 1);
  column = static_cast<std::uint32_t>(offset - _starts[index] + 1);
}
