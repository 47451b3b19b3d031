// DXSdaiLineTable: line and column of a byte offset, from a table of line starts built when first needed.
#include "DXSdaiLineTable.h"

#include <algorithm>
#include <cstring>

void DXSdaiLineTable::Locate(std::uint64_t offset, std::uint32_t& line, std::uint32_t& column) {
  if (!_built) {
    _starts.push_back(0);
    const char* base = _text.data();
    size_t p = 0;
    while (p < _text.size()) {
      const void* nl = std::memchr(base + p, '\n', _text.size() - p);
      if (!nl) break;
      p = static_cast<const char*>(nl) - base + 1;
      _starts.push_back(p);
    }
    _built = true;
  }
  if (offset > _text.size()) offset = _text.size();
  const auto it = std::upper_bound(_starts.begin(), _starts.end(), offset);
  const size_t index = static_cast<size_t>(it - _starts.begin()) - 1;
  line = static_cast<std::uint32_t>(index + 1);
  column = static_cast<std::uint32_t>(offset - _starts[index] + 1);
}
