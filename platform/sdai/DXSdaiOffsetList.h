// DXSdaiOffsetList: the file offset of each instance of a piece, kept in four bytes each until messages are written.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KOVExport.h"

// Offsets are kept for messages only, yet they cost as much as a fifth of the file while references are
// resolved. Their low halves are stored; the high half changes rarely (once per 4 GiB of text), so each
// change is recorded with the index it starts at. Any order of offsets reads back exactly.
class KOV_EXPORT DXSdaiOffsetList {
 public:
  void reserve(size_t n) { _low.reserve(n); }
  size_t size() const { return _low.size(); }

  void push_back(std::uint64_t offset) {
    const auto high = static_cast<std::uint32_t>(offset >> 32);
    if (high != _high) {
      _steps.push_back(Step{_low.size(), high});
      _high = high;
    }
    _low.push_back(static_cast<std::uint32_t>(offset));
  }

  std::uint64_t operator[](size_t k) const {
    std::uint64_t high = 0;
    if (!_steps.empty()) {
      const auto it = std::upper_bound(_steps.begin(), _steps.end(), k,
                                       [](size_t index, const Step& s) { return index < s.first; });
      if (it != _steps.begin()) high = std::prev(it)->high;
    }
    return (high << 32) | _low[k];
  }

  void clear() {
    _low.clear();
    _steps.clear();
    _high = 0;
  }

  void shrink_to_fit() {
    _low.shrink_to_fit();
    _steps.shrink_to_fit();
  }

 private:
  struct Step {
    size_t first;         // index of the first offset with this high half
    std::uint32_t high;
  };
  std::vector<std::uint32_t> _low;
  std::vector<Step> _steps;
  std::uint32_t _high = 0;  // high half of the last offset added
};
