// DXSdaiChunkSplitter: cuts the DATA part of a file into pieces that start at instance boundaries.
#include "DXSdaiChunkSplitter.h"

#include <algorithm>
#include <cstring>

#include "DXSdaiInstanceBoundary.h"
#include "DXSdaiInstanceParser.h"
#include "DXSdaiLexer.h"
#include "DXSdaiParsedChunk.h"

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The next occurrence of one byte, found by memchr and kept until the scan passes it: a scan looking for
// several bytes calls memchr once per occurrence of each, not once per step.
class NextByte {
 public:
  NextByte(const char* base, std::uint64_t limit, char c) : _base(base), _limit(limit), _c(c) {}
  std::uint64_t At(std::uint64_t from) {
    if (_at < from || _at == kUnknown) {
      const void* hit = from < _limit ? std::memchr(_base + from, _c, _limit - from) : nullptr;
      _at = hit ? static_cast<std::uint64_t>(static_cast<const char*>(hit) - _base) : _limit;
    }
    return _at;
  }

 private:
  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
  const char* _base;
  std::uint64_t _limit;
  char _c;
  std::uint64_t _at = kUnknown;
};

// The offset just past the comment whose body goes on at `from`; `limit` when it is not closed.
std::uint64_t CommentEnd(const char* base, std::uint64_t from, std::uint64_t limit) {
  for (std::uint64_t p = from;;) {
    const void* star = p < limit ? std::memchr(base + p, '*', limit - p) : nullptr;
    if (!star) return limit;
    p = static_cast<std::uint64_t>(static_cast<const char*>(star) - base) + 1;
    if (p < limit && base[p] == '/') return p + 1;
  }
}

// Past the blanks and comments at `p`.
std::uint64_t SkipBlanksAndComments(const char* base, std::uint64_t p, std::uint64_t limit) {
  for (;;) {
    while (p < limit && (Blank(base[p]) || base[p] == '\f' || base[p] == '\v')) ++p;
    if (p + 1 >= limit || base[p] != '/' || base[p + 1] != '*') return p;
    p = CommentEnd(base, p + 2, limit);
  }
}

// The '#' of `#digits =` when the lexer meets one right after the ';' at `semicolon`, blanks and comments
// aside, else `limit`: the start of an instance, as the parser sees one.
std::uint64_t InstanceAfter(const char* base, std::uint64_t semicolon, std::uint64_t limit) {
  std::uint64_t q = SkipBlanksAndComments(base, semicolon + 1, limit);
  if (q >= limit || base[q] != '#') return limit;
  const std::uint64_t hash = q++;
  const std::uint64_t digits = q;
  while (q < limit && Digit(base[q])) ++q;
  if (q == digits) return limit;
  q = SkipBlanksAndComments(base, q, limit);
  return q < limit && base[q] == '=' ? hash : limit;
}

// Just past the string whose body goes on at `from`; `limit` when it is not closed.
std::uint64_t PastString(const char* base, std::uint64_t from, std::uint64_t limit, DXSdaiQuoteMemo& memo) {
  const std::uint64_t close = DXSdaiLexer::StringEnd(base, from, limit, &memo);
  return close < limit ? close + 1 : limit;
}
}  // namespace

bool DXSdaiChunkSplitter::LooksLikeInstance(std::string_view text, std::uint64_t hash) {
  // The trial reads no further than this: a cut needs no instance longer.
  constexpr std::uint64_t kTrialBytes = 64 << 10;
  const std::string_view window = text.substr(0, std::min<std::uint64_t>(text.size(), hash + kTrialBytes));
  DXSdaiParsedChunk trial;
  trial.start = hash;
  DXSdaiInstanceParser parser(window, nullptr, trial);
  parser.ParseInstances(hash + 1);
  return trial.instances.size() == 1 && trial.diagnostics.empty() && !trial.reachedEnd &&
         parser.SuppressedDiagnostics() == 0;
}

std::vector<std::uint64_t> DXSdaiChunkSplitter::Split(std::string_view text, std::uint64_t begin, std::uint64_t end,
                                                      size_t pieces) {
  // Candidates tried per cut before the first is taken all the same.
  constexpr int kCandidates = 256;
  // How far past its even split point a cut is looked for. Beyond, the cut is left out and its piece joins
  // the next: an instance that long (or text without instances) is read by one thread anyway, and a search
  // to the end of the text would page all of it in at once.
  constexpr std::uint64_t kMaxSearch = 1 << 20;
  std::vector<std::uint64_t> starts{begin};
  if (pieces < 2 || end <= begin) return starts;
  const std::uint64_t size = end - begin;
  for (size_t k = 1; k < pieces; ++k) {
    const std::uint64_t guess = begin + size * k / pieces;
    if (guess <= starts.back()) continue;
    const std::uint64_t limit = std::min(end, guess + kMaxSearch);
    const std::uint64_t b = DXSdaiInstanceBoundary::Next(text, guess, limit);
    if (b >= limit) continue;
    std::uint64_t cut = b;
    for (int tries = 0; cut < limit && !LooksLikeInstance(text, cut); ++tries) {
      cut = tries + 1 < kCandidates ? DXSdaiInstanceBoundary::Next(text, cut + 1, limit) : limit;
    }
    if (cut >= limit) cut = b;
    if (cut > starts.back()) starts.push_back(cut);
  }
  return starts;
}

DXSdaiScanPoint DXSdaiChunkSplitter::Follow(std::string_view text, std::uint64_t from, DXSdaiScanState state,
                                            std::uint64_t target) {
  const char* base = text.data();
  const std::uint64_t limit = text.size();
  std::uint64_t p = from;
  DXSdaiQuoteMemo memo;
  if (state != DXSdaiScanState::Outside) {
    p = state == DXSdaiScanState::InString ? PastString(base, from, limit, memo) : CommentEnd(base, from, limit);
    if (p > target) return {state, p, DXSdaiScanPoint::kUnknown};
  }
  NextByte quote(base, limit, '\''), slash(base, limit, '/');
  while (p < target) {
    const std::uint64_t q = quote.At(p), s = slash.At(p);
    const std::uint64_t c = q < s ? q : s;
    if (c >= target) break;
    if (c == q) {
      p = PastString(base, c + 1, limit, memo);
      if (p > target) return {DXSdaiScanState::InString, p, c};
    } else if (c + 1 < limit && base[c + 1] == '*') {
      p = CommentEnd(base, c + 2, limit);
      if (p > target) return {DXSdaiScanState::InComment, p, c};
    } else {
      p = c + 1;
    }
  }
  return {DXSdaiScanState::Outside, target, DXSdaiScanPoint::kUnknown};
}

std::uint64_t DXSdaiChunkSplitter::NextTrueBoundary(std::string_view text, const DXSdaiScanPoint& at,
                                                    std::uint64_t end) {
  const char* base = text.data();
  const std::uint64_t limit = text.size();
  if (end > limit) end = limit;
  if (at.state == DXSdaiScanState::InComment && at.begin != DXSdaiScanPoint::kUnknown) {
    // A comment between the ';' that ends an instance and the next one.
    std::uint64_t b = at.begin;
    while (b > 0 && (Blank(base[b - 1]) || base[b - 1] == '\f' || base[b - 1] == '\v')) --b;
    if (b > 0 && base[b - 1] == ';') {
      const std::uint64_t hash = InstanceAfter(base, b - 1, limit);
      if (hash >= at.resume && hash < end) return hash;
    }
  }
  NextByte quote(base, limit, '\''), slash(base, limit, '/'), semicolon(base, limit, ';');
  DXSdaiQuoteMemo memo;
  for (std::uint64_t p = at.resume; p < end;) {
    const std::uint64_t q = quote.At(p), s = slash.At(p), semi = semicolon.At(p);
    const std::uint64_t c = q < s ? (q < semi ? q : semi) : (s < semi ? s : semi);
    if (c >= end) break;
    if (c == semi) {
      const std::uint64_t hash = InstanceAfter(base, c, limit);
      if (hash < end) return hash;
      p = c + 1;
    } else if (c == q) {
      p = PastString(base, c + 1, limit, memo);
    } else if (c + 1 < limit && base[c + 1] == '*') {
      p = CommentEnd(base, c + 2, limit);
    } else {
      p = c + 1;
    }
  }
  return end;
}
