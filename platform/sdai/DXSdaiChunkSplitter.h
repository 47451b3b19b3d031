// DXSdaiChunkSplitter: cuts the DATA part of a file into pieces that start at instance boundaries.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "DXSdaiInternal.h"
#include "KOVExport.h"

// Finding a true boundary in the middle of a file would need the state (inside a string, inside a comment)
// of everything before it. Instead each cut is a guess: the '#' of the first `; #n =` after an even split
// point from which one instance parses cleanly (text inside a string or comment seldom does), else the
// first such pattern. The parser of piece k runs until the first instance starting at or after cut k+1 and
// records where that is (its `stop`); when it equals the cut, the guess was a true boundary. A wrong guess
// is detected that way, and the loader finds the true places with Follow and NextTrueBoundary: scans that
// know strings and comments as the lexer does, but read nothing else. The `; #n =` rule is DXSdaiInstanceBoundary's,
// which the lexer shares.

// Where the lexer stands at an offset: between tokens, or inside a string or a comment.
enum class DXSdaiScanState : std::uint8_t { Outside, InString, InComment };

struct KOV_EXPORT DXSdaiScanPoint {
  DXSdaiScanState state = DXSdaiScanState::Outside;
  // Where the text is next between tokens, at or after the offset asked for: that offset itself when
  // Outside, else just past the string or comment (the end of the text when it is not closed).
  std::uint64_t resume = 0;
  // Where that string or comment begins, when the scan saw it begin; kUnknown otherwise.
  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
  std::uint64_t begin = kUnknown;
};

class DXSDAI_INTERNAL DXSdaiChunkSplitter {
 public:
  // Starts of at most `pieces` pieces of [begin, end), ascending; the first is `begin`.
  static std::vector<std::uint64_t> Split(std::string_view text, std::uint64_t begin, std::uint64_t end, size_t pieces);
  // True when one instance parses without a fault from `hash` and another instance name follows it.
  static bool LooksLikeInstance(std::string_view text, std::uint64_t hash);

  // The lexer's state at `target`, for a lexer at `from` (at most `target`) in `state`: `from` between
  // tokens, or inside the body of a string (after its opening quote and its doubled quotes) or a comment.
  static DXSdaiScanPoint Follow(std::string_view text, std::uint64_t from, DXSdaiScanState state, std::uint64_t target);
  // The '#' of the first instance name after a ';' (blanks and comments aside) and before a '=', outside
  // strings and comments, after a place where the lexer was `at` (as Follow answers it): the next
  // instance as the parser finds it; `end` when there is none.
  static std::uint64_t NextTrueBoundary(std::string_view text, const DXSdaiScanPoint& at, std::uint64_t end);
};
