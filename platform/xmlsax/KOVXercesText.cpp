// KOVXercesText: UTF-16 <-> UTF-8 without the parser's transcoders, which depend on the local code page.
#include "KOVXercesText.h"

#include <cstdint>
#include <cstring>

namespace {
// Converts between UTF-16 code units and UTF-8 bytes by arithmetic on code points. Towards UTF-8,
// an ASCII prefix is narrowed straight into the output, then the rest is decoded unit by unit,
// surrogate pairs joined, and appended through AppendUTF8; the overloads that return a string end
// in the one that fills the caller's. Towards UTF-16, a sequence is validated whole before its one
// or two units are written. Neither direction reports a failure to the caller.
void AppendUTF8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string KOVXercesText::ToUTF8(const XMLCh* text, size_t length) {
  std::string out;
  ToUTF8(text, length, out);
  return out;
}

void KOVXercesText::ToUTF8(const XMLCh* text, size_t length, std::string& out) {
  out.clear();
  if (!text) return;
  // Names and most values are plain ASCII: that part is narrowed eight characters at a time, tested with two
  // word loads, into room taken once.
  out.resize(length);
  char* to = out.data();
  size_t ascii = 0;
  for (; ascii + 8 <= length; ascii += 8) {
    std::uint64_t low = 0, high = 0;
    std::memcpy(&low, text + ascii, sizeof low);
    std::memcpy(&high, text + ascii + 4, sizeof high);
    // A unit is ASCII when its bits 7 to 15 are clear; 0xFF80 tests those in each 16-bit lane, so
    // the byte order of the machine does not matter.
    if ((low | high) & 0xFF80FF80FF80FF80ull) break;
    for (size_t k = 0; k < 8; ++k) to[ascii + k] = static_cast<char>(text[ascii + k]);
  }
  while (ascii < length && text[ascii] < 0x80) {
    to[ascii] = static_cast<char>(text[ascii]);
    ++ascii;
  }
  if (ascii == length) return;
  out.resize(ascii);
  // A unit gives at most three bytes, a pair four for its two: with length 10 and ascii 4, 10 + 6
  // * 2 = 22 covers 4 + 6 * 3.
  out.reserve(length + (length - ascii) * 2);
  for (size_t i = ascii; i < length; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUTF8(out, c);
  }
}

std::string KOVXercesText::ToUTF8(const XMLCh* text) {
  if (!text) return {};
  size_t length = 0;
  while (text[length]) ++length;
  return ToUTF8(text, length);
}

std::u16string KOVXercesText::FromUTF8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    char32_t cp = 0xFFFD;
    size_t extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    }
    bool valid = b < 0x80 || extra > 0;
    // i + extra is the sequence's last byte, so one cut short by the end of the text is refused
    // before it is read.
    if (valid && i + extra >= text.size()) valid = false;
    for (size_t k = 1; valid && k <= extra; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // An overlong form is invalid too: it would let bytes that are not a '/' or a NUL become one.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (!valid || cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      cp = 0xFFFD;
      // Only the lead byte is consumed, so the bytes after it are read afresh: E2 28 gives U+FFFD
      // and then '('.
      extra = 0;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}
