// DXSdaiString: a Part 21 string (escapes still encoded) and its decoding to UTF-8.
#include "DXSdaiString.h"

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Value of `digits` hex digits at raw[i], or -1.
long HexRun(std::string_view raw, size_t i, size_t digits) {
  if (i + digits > raw.size()) return -1;
  long v = 0;
  for (size_t k = 0; k < digits; ++k) {
    const int h = Hex(raw[i + k]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

bool At(std::string_view raw, size_t i, std::string_view what) { return raw.compare(i, what.size(), what) == 0; }

// Length of a valid UTF-8 sequence at raw[i], 0 when the bytes are not one.
size_t Utf8Length(std::string_view raw, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(raw[i + k]); };
  const unsigned char c = b(0);
  size_t n = 0;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF4) n = 4;
  else return 0;
  if (i + n > raw.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(k) & 0xC0) != 0x80) return 0;
  if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
  if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
  if (c == 0xF0 && b(1) < 0x90) return 0;
  if (c == 0xF4 && b(1) >= 0x90) return 0;
  return n;
}

// Decodes \X2\ (4 digits a unit, UTF-16) or \X4\ (8 digits, UCS-4) up to \X0\; answers the index after
// \X0\, or 0 when the run is malformed (then the text is kept as written).
size_t WideRun(std::string_view raw, size_t i, size_t digits, KOVUnicodeString& out) {
  KOVUnicodeString decoded;
  char32_t pendingHigh = 0;
  while (!At(raw, i, "\\X0\\")) {
    const long v = HexRun(raw, i, digits);
    if (v < 0) return 0;
    i += digits;
    if (digits == 4 && v >= 0xD800 && v <= 0xDBFF) {
      if (pendingHigh) decoded.AppendCodePoint(0xFFFD);
      pendingHigh = static_cast<char32_t>(v);
      continue;
    }
    if (digits == 4 && v >= 0xDC00 && v <= 0xDFFF) {
      decoded.AppendCodePoint(pendingHigh ? 0x10000 + ((pendingHigh - 0xD800) << 10) + (v - 0xDC00) : 0xFFFD);
      pendingHigh = 0;
      continue;
    }
    if (pendingHigh) decoded.AppendCodePoint(0xFFFD);
    pendingHigh = 0;
    decoded.AppendCodePoint(v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : static_cast<char32_t>(v));
  }
  if (pendingHigh) decoded.AppendCodePoint(0xFFFD);
  out += decoded;
  return i + 4;
}
}  // namespace

KOVUnicodeString DXSdaiString::ConvertToUnicode() const { return ConvertToUnicode(_raw); }

KOVUnicodeString DXSdaiString::ConvertToUnicode(std::string_view raw) {
  KOVUnicodeString out;
  size_t i = 0;
  const size_t n = raw.size();
  while (i < n) {
    const char c = raw[i];
    if (c == '\'' && i + 1 < n && raw[i + 1] == '\'') {
      out.AppendCodePoint('\'');
      i += 2;
      continue;
    }
    if (c == '\r' || c == '\n') {  // line breaks inside a string are not part of it
      ++i;
      continue;
    }
    if (c == '\\') {
      if (At(raw, i, "\\\\")) {
        out.AppendCodePoint('\\');
        i += 2;
        continue;
      }
      if (At(raw, i, "\\X\\")) {
        const long v = HexRun(raw, i + 3, 2);
        if (v >= 0) {
          out.AppendCodePoint(static_cast<char32_t>(v));
          i += 5;
          continue;
        }
      } else if (At(raw, i, "\\X2\\") || At(raw, i, "\\X4\\")) {
        const size_t next = WideRun(raw, i + 4, raw[i + 2] == '2' ? 4 : 8, out);
        if (next) {
          i = next;
          continue;
        }
      } else if (At(raw, i, "\\S\\") && i + 3 < n) {
        // The upper half of the current ISO 8859 page; pages other than Latin-1 are read as Latin-1.
        out.AppendCodePoint(static_cast<char32_t>(static_cast<unsigned char>(raw[i + 3]) | 0x80));
        i += 4;
        continue;
      } else if (i + 3 < n && raw[i + 1] == 'P' && raw[i + 2] >= 'A' && raw[i + 2] <= 'I' && raw[i + 3] == '\\') {
        i += 4;
        continue;
      }
      out.AppendCodePoint('\\');
      ++i;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out.AppendCodePoint(u);
      ++i;
      continue;
    }
    // Raw 8-bit bytes: kept as they are when they form UTF-8, read as Latin-1 otherwise.
    const size_t len = Utf8Length(raw, i);
    if (len) {
      out += KOVUnicodeString(raw.substr(i, len));
      i += len;
    } else {
      out.AppendCodePoint(u);
      ++i;
    }
  }
  return out;
}
