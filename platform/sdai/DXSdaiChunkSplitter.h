// DXSdaiChunkSplitter: cuts the DATA part of a file into pieces that start at instance boundaries.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "DXSdaiInternal.h"

// Finding a true boundary in the middle of a file would need the state (inside a string, inside a comment)
// of everything before it. Instead each cut is a guess: the '#' of the first `; #n =` after an even split
// point. The parser of piece k runs until the first instance starting at or after cut k+1 and records where
// that is (its `stop`); when it equals the cut, the guess was a true boundary. A wrong guess (the pattern
// inside a string or comment) is detected that way and the next piece is parsed again from the true place.
class DXSDAI_INTERNAL DXSdaiChunkSplitter {
 public:
  // Starts of at most `pieces` pieces of [begin, end), ascending; the first is `begin`.
  static std::vector<std::uint64_t> Split(std::string_view text, std::uint64_t begin, std::uint64_t end, size_t pieces);
  // The '#' of the first `; blanks #digits blanks =` at or after `from`, or `end` when there is none.
  static std::uint64_t NextBoundary(std::string_view text, std::uint64_t from, std::uint64_t end);
};
