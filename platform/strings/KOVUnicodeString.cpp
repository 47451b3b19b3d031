// Comparison, case mapping, search and conversions of UTF-8 text.
#include "KOVUnicodeString.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Decodes one code point at i (advancing i); malformed bytes decode as themselves.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many continuation bytes follow: 0xE2 asks for two, and a byte below
  // 0xC0 for none.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // A sequence cut short by the end of the text yields its first byte alone, so i still advances
  // and the callers' loops end.
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return c;
  }
  // The shifted mask strips the length marker from the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and
  // (3 << 6) | 0x29 gives 0xE9.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh on
      // the next call.
      ++i;
      return c;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// Maps ASCII and Latin-1 letters only. 0xF7 is the division sign among the letters, and 0xFF stays
// as it is because its capital, U+0178, is not 32 below it.
char32_t UpperOf(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;  // Latin-1 letters
  return cp;
}
char32_t LowerOf(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  return cp;
}

template <class F>
std::string MapCodePoints(const std::string& s, F f) {
  KOVUnicodeString out;
  for (size_t i = 0; i < s.size();) {
    size_t before = i;
    char32_t cp = NextCodePoint(s, i);
    // One byte consumed with its high bit set means malformed input; AppendCodePoint would turn it
    // into a two-byte sequence.
    if (i - before == 1 && static_cast<unsigned char>(s[before]) >= 0x80) {
      out += std::string_view(&s[before], 1);  // keep a stray byte as it is
      continue;
    }
    out.AppendCodePoint(f(cp));
  }
  return out.str();
}
}  // namespace

// A malformed byte counts as one character.
size_t KOVUnicodeString::GetLengthInChar() const {
  size_t n = 0;
  for (size_t i = 0; i < _text.size();) {
    NextCodePoint(_text, i);
    ++n;
  }
  return n;
}

int KOVUnicodeString::Compare(const KOVUnicodeString& other) const {
  if (_text == other._text) return 2;
  // Names and keywords are ASCII: compared in place, without building two upper-case copies.
  const auto ascii = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (ascii(_text) && ascii(other._text)) {
    // In ASCII the case mapping keeps the length, so different sizes already mean different texts.
    if (_text.size() != other._text.size()) return 0;
    for (size_t i = 0; i < _text.size(); ++i)
      if (UpperOf(static_cast<unsigned char>(_text[i])) != UpperOf(static_cast<unsigned char>(other._text[i])))
        return 0;
    return 1;
  }
  if (ToUpper()._text == other.ToUpper()._text) return 1;
  return 0;
}

KOVUnicodeString KOVUnicodeString::ToUpper() const { return KOVUnicodeString(MapCodePoints(_text, UpperOf)); }
KOVUnicodeString KOVUnicodeString::ToLower() const { return KOVUnicodeString(MapCodePoints(_text, LowerOf)); }

int KOVUnicodeString::SearchSubString(const KOVUnicodeString& sub, int start, int mode) const {
  if (start < 0) start = 0;
  size_t pos;
  if (mode == 2)
    pos = _text.rfind(sub._text);
  else
    pos = _text.find(sub._text, static_cast<size_t>(start));
  // The backward search does not look at start, so a last occurrence before it is turned into -1
  // here: "." in "a.b" with start 2 and mode 2 is absent.
  if (pos == std::string::npos || (mode == 2 && pos < static_cast<size_t>(start))) return -1;
  return static_cast<int>(pos);
}

KOVUnicodeString KOVUnicodeString::SubString(size_t start, size_t length) const {
  if (start >= _text.size()) return {};
  return KOVUnicodeString(_text.substr(start, length));
}

void KOVUnicodeString::BuildFromNum(int value, const char* format) { *this = FromNum(value, format); }
void KOVUnicodeString::BuildFromNum(double value, const char* format) { *this = FromNum(value, format); }

namespace {
// Sized to the result, so a wide field never truncates.
template <class N>
std::string FormatNumber(const char* format, N value) {
  // The first pass has no buffer and only returns the length. The format must hold one conversion
  // that matches N, since snprintf cannot check the argument's type.
  int size = std::snprintf(nullptr, 0, format, value);
  if (size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  // size() + 1 leaves room for the NUL, which lands on the string's own terminator.
  std::snprintf(text.data(), text.size() + 1, format, value);
  return text;
}
}  // namespace

KOVUnicodeString KOVUnicodeString::FromNum(int value, const char* format) {
  return KOVUnicodeString(FormatNumber(format ? format : "%d", value));
}

KOVUnicodeString KOVUnicodeString::FromNum(double value, const char* format) {
  return KOVUnicodeString(FormatNumber(format ? format : "%g", value));
}

bool KOVUnicodeString::ConvertToNum(int& value) const {
  if (_text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(_text.c_str(), &end, 10);
  // Leading blanks are skipped by strtol, but the number must end the text: " 42" passes and "42 "
  // does not. The range test matters where long is wider than 32 bits. On failure value is left
  // untouched.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool KOVUnicodeString::ConvertToNum(double& value) const {
  if (_text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(_text.c_str(), &end);
  // An overflowing text such as "1e999" sets ERANGE and is refused.
  if (errno == ERANGE || *end != '\0') return false;
  value = v;
  return true;
}

std::string KOVUnicodeString::ConvertToLatin1() const {
  std::string out;
  for (size_t i = 0; i < _text.size();) {
    char32_t cp = NextCodePoint(_text, i);
    // Malformed bytes decode to their own value, so they come out unchanged.
    out += cp <= 0xFF ? static_cast<char>(cp) : '?';
  }
  return out;
}

KOVUnicodeString KOVUnicodeString::FromLatin1(std::string_view bytes) {
  KOVUnicodeString out;
  // Each Latin-1 byte equals its code point; those from 0x80 up take two bytes in the result, such
  // as 0xE9 becoming C3 A9.
  for (unsigned char c : bytes) out.AppendCodePoint(c);
  return out;
}

// The limits are tested in rising order, which picks the shortest encoding; each byte after the
// first carries six bits. 0x20AC becomes E2 82 AC.
void KOVUnicodeString::AppendCodePoint(char32_t cp) {
  if (cp < 0x80) {
    _text += static_cast<char>(cp);
  } else if (cp < 0x800) {
    _text += static_cast<char>(0xC0 | (cp >> 6));
    _text += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    _text += static_cast<char>(0xE0 | (cp >> 12));
    _text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    _text += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    _text += static_cast<char>(0xF0 | (cp >> 18));
    _text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    _text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    _text += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    _text += "\xEF\xBF\xBD";  // replacement character
  }
}
