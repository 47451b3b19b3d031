// DXSdaiChunkSplitter: cuts the DATA part of a file into pieces that start at instance boundaries.
#include "DXSdaiChunkSplitter.h"

#include <cstring>

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::uint64_t DXSdaiChunkSplitter::NextBoundary(std::string_view text, std::uint64_t from, std::uint64_t end) {
  if (end > text.size()) end = text.size();
  const char* base = text.data();
  std::uint64_t p = from;
  while (p < end) {
    const void* semi = std::memchr(base + p, ';', end - p);
    if (!semi) return end;
    p = static_cast<const char*>(semi) - base + 1;
    std::uint64_t q = p;
    while (q < end && Blank(base[q])) ++q;
    if (q >= end || base[q] != '#') continue;
    const std::uint64_t hash = q++;
    const std::uint64_t digits = q;
    while (q < end && Digit(base[q])) ++q;
    if (q == digits) continue;
    while (q < end && Blank(base[q])) ++q;
    if (q < end && base[q] == '=') return hash;
  }
  return end;
}

std::vector<std::uint64_t> DXSdaiChunkSplitter::Split(std::string_view text, std::uint64_t begin, std::uint64_t end,
                                                      size_t pieces) {
  std::vector<std::uint64_t> starts{begin};
  if (pieces < 2 || end <= begin) return starts;
  const std::uint64_t size = end - begin;
  for (size_t k = 1; k < pieces; ++k) {
    const std::uint64_t guess = begin + size * k / pieces;
    if (guess <= starts.back()) continue;
    const std::uint64_t b = NextBoundary(text, guess, end);
    if (b >= end) break;
    if (b > starts.back()) starts.push_back(b);
  }
  return starts;
}
