// DXSdaiInstanceBoundary: the text rule of a likely instance start, shared by the lexer and the chunk splitter.
#include "DXSdaiInstanceBoundary.h"

#include <cstring>

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The '#' of `; blanks #digits blanks =` when the ';' at `semicolon` opens one, else `end`.
std::uint64_t PatternAt(const char* base, std::uint64_t semicolon, std::uint64_t end) {
  std::uint64_t q = semicolon + 1;
  while (q < end && Blank(base[q])) ++q;
  if (q >= end || base[q] != '#') return end;
  const std::uint64_t hash = q++;
  const std::uint64_t digits = q;
  while (q < end && Digit(base[q])) ++q;
  if (q == digits) return end;
  while (q < end && Blank(base[q])) ++q;
  return q < end && base[q] == '=' ? hash : end;
}
}  // namespace

std::uint64_t DXSdaiInstanceBoundary::Next(std::string_view text, std::uint64_t from, std::uint64_t end) {
  if (end > text.size()) end = text.size();
  const char* base = text.data();
  std::uint64_t p = from;
  while (p < end) {
    const void* semi = std::memchr(base + p, ';', end - p);
    if (!semi) return end;
    const std::uint64_t semicolon = static_cast<std::uint64_t>(static_cast<const char*>(semi) - base);
    const std::uint64_t hash = PatternAt(base, semicolon, end);
    if (hash < end) return hash;
    p = semicolon + 1;
  }
  return end;
}
