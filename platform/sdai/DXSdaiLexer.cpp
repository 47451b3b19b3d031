// DXSdaiLexer: splits Part 21 text into tokens, skipping blanks and comments.
#include "DXSdaiLexer.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "DXSdaiCell.h"

// The lexer is the innermost loop of every load: one switch on the first byte, a byte-class table for
// names and digits, memchr for the bodies of strings and comments, and numbers converted in the same pass
// (integers by hand, reals through from_chars) so the parser never looks at their text again.
namespace {
enum : std::uint8_t { kBlank = 1, kDigit = 2, kNameStart = 4, kName = 8, kHex = 16 };

struct ClassTable {
  std::uint8_t c[256] = {};
  constexpr ClassTable() {
    c[static_cast<unsigned char>(' ')] = c[static_cast<unsigned char>('\t')] = kBlank;
    c[static_cast<unsigned char>('\r')] = c[static_cast<unsigned char>('\n')] = kBlank;
    c[static_cast<unsigned char>('\f')] = c[static_cast<unsigned char>('\v')] = kBlank;
    for (int i = '0'; i <= '9'; ++i) c[i] = kDigit | kName | kHex;
    for (int i = 'A'; i <= 'Z'; ++i) c[i] = kNameStart | kName;
    for (int i = 'a'; i <= 'z'; ++i) c[i] = kNameStart | kName;
    for (int i = 'A'; i <= 'F'; ++i) c[i] |= kHex;
    for (int i = 'a'; i <= 'f'; ++i) c[i] |= kHex;
    c[static_cast<unsigned char>('_')] = kNameStart | kName;
    c[static_cast<unsigned char>('!')] = kNameStart;
    c[static_cast<unsigned char>('-')] = kName;
  }
};
constexpr ClassTable kClass;

inline bool Is(unsigned char ch, std::uint8_t cls) { return (kClass.c[ch] & cls) != 0; }
}  // namespace

DXSdaiLexer::DXSdaiLexer(std::string_view text, std::uint64_t position, std::uint64_t limit)
    : _text(text.data()), _pos(position), _limit(limit < text.size() ? limit : text.size()) {}

DXSdaiToken DXSdaiLexer::Fail(DXSdaiDiagnosticKind kind, std::uint64_t offset, const char* detail) {
  _errorKind = kind;
  _errorOffset = offset;
  _errorDetail = detail;
  DXSdaiToken t;
  t.kind = DXSdaiToken::Error;
  t.offset = offset;
  return t;
}

bool DXSdaiLexer::SkipBlanksAndComments(DXSdaiToken& error) {
  for (;;) {
    while (_pos < _limit && Is(static_cast<unsigned char>(_text[_pos]), kBlank)) ++_pos;
    if (_pos + 1 < _limit && _text[_pos] == '/' && _text[_pos + 1] == '*') {
      const std::uint64_t start = _pos;
      std::uint64_t p = _pos + 2;
      for (;;) {
        const void* star = p < _limit ? std::memchr(_text + p, '*', _limit - p) : nullptr;
        if (!star) {
          _pos = _limit;
          error = Fail(DXSdaiDiagnosticKind::UnterminatedComment, start, "the comment is not closed by */");
          return false;
        }
        p = static_cast<const char*>(star) - _text + 1;
        if (p < _limit && _text[p] == '/') break;
      }
      _pos = p + 1;
      continue;
    }
    return true;
  }
}

DXSdaiToken DXSdaiLexer::LexNumber(std::uint64_t start) {
  std::uint64_t p = start;
  const bool negative = _text[p] == '-';
  if (_text[p] == '+' || _text[p] == '-') ++p;
  const std::uint64_t digitsStart = p;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kDigit)) {
    const unsigned d = static_cast<unsigned>(_text[p] - '0');
    if (magnitude > (UINT64_MAX - d) / 10) overflow = true;
    else magnitude = magnitude * 10 + d;
    ++p;
  }
  if (p == digitsStart) return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "a sign must be followed by digits");
  DXSdaiToken t;
  t.offset = start;
  if (p >= _limit || (_text[p] != '.' && _text[p] != 'E' && _text[p] != 'e')) {
    t.length = static_cast<std::uint32_t>(p - start);
    _pos = p;
    if (overflow || magnitude > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0))
      return Fail(DXSdaiDiagnosticKind::NumberOutOfRange, start, "the integer does not fit 64 bits");
    const std::int64_t v = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    t.kind = (v > DXSdaiCell::kMaxInline || v < DXSdaiCell::kMinInline) ? DXSdaiToken::BigInteger : DXSdaiToken::Integer;
    t.value = v;
    return t;
  }
  if (_text[p] == '.') {
    ++p;
    while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kDigit)) ++p;
  }
  bool negativeExponent = false;
  if (p < _limit && (_text[p] == 'E' || _text[p] == 'e')) {
    ++p;
    if (p < _limit && (_text[p] == '+' || _text[p] == '-')) negativeExponent = _text[p++] == '-';
    const std::uint64_t expStart = p;
    while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kDigit)) ++p;
    if (p == expStart) {
      _pos = p;
      return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "an exponent must have digits");
    }
  }
  _pos = p;
  t.length = static_cast<std::uint32_t>(p - start);
  double v = 0;
  const char* first = _text + (_text[start] == '+' ? start + 1 : start);
  const auto r = std::from_chars(first, _text + p, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (!negativeExponent) return Fail(DXSdaiDiagnosticKind::NumberOutOfRange, start, "the real is too large");
    v = negative ? -0.0 : 0.0;  // below the smallest double: it is zero
  } else if (r.ec != std::errc() || r.ptr != _text + p) {
    return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "malformed real");
  }
  t.kind = DXSdaiToken::Real;
  t.real = v;
  return t;
}

DXSdaiToken DXSdaiLexer::Next() {
  DXSdaiToken error;
  if (!SkipBlanksAndComments(error)) return error;
  DXSdaiToken t;
  t.offset = _pos;
  if (_pos >= _limit) {
    t.kind = DXSdaiToken::End;
    return t;
  }
  const std::uint64_t start = _pos;
  const unsigned char ch = static_cast<unsigned char>(_text[_pos]);
  switch (ch) {
    case '(': t.kind = DXSdaiToken::LParen; break;
    case ')': t.kind = DXSdaiToken::RParen; break;
    case ',': t.kind = DXSdaiToken::Comma; break;
    case ';': t.kind = DXSdaiToken::Semicolon; break;
    case '=': t.kind = DXSdaiToken::Equals; break;
    case '$': t.kind = DXSdaiToken::Dollar; break;
    case '*': t.kind = DXSdaiToken::Star; break;
    case '#': {
      std::uint64_t p = _pos + 1;
      std::uint64_t id = 0;
      while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kDigit)) {
        if (id > (UINT64_MAX / 10) - 1) {
          _pos = p;
          return Fail(DXSdaiDiagnosticKind::NumberOutOfRange, start, "the instance id is too large");
        }
        id = id * 10 + static_cast<unsigned>(_text[p] - '0');
        ++p;
      }
      if (p == _pos + 1) {
        _pos = p;
        return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "'#' must be followed by digits");
      }
      _pos = p;
      if (id > DXSdaiCell::kPayloadMask)
        return Fail(DXSdaiDiagnosticKind::NumberOutOfRange, start, "the instance id is too large");
      t.kind = DXSdaiToken::InstanceName;
      t.value = static_cast<std::int64_t>(id);
      t.length = static_cast<std::uint32_t>(p - start);
      return t;
    }
    case '\'': {
      std::uint64_t p = _pos + 1;
      for (;;) {
        const void* q = p < _limit ? std::memchr(_text + p, '\'', _limit - p) : nullptr;
        if (!q) {
          _pos = _limit;
          return Fail(DXSdaiDiagnosticKind::UnterminatedString, start, "the string is not closed by a quote");
        }
        p = static_cast<const char*>(q) - _text + 1;
        if (p < _limit && _text[p] == '\'') {
          ++p;
          continue;
        }
        break;
      }
      _pos = p;
      t.kind = DXSdaiToken::String;
      t.length = static_cast<std::uint32_t>(p - start > UINT32_MAX ? UINT32_MAX : p - start);
      return t;
    }
    case '"': {
      std::uint64_t p = _pos + 1;
      while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kHex)) ++p;
      if (p >= _limit || _text[p] != '"' || p == _pos + 1) {
        _pos = p < _limit ? p + 1 : p;
        return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "a binary holds hexadecimal digits between double quotes");
      }
      _pos = p + 1;
      t.kind = DXSdaiToken::Binary;
      t.length = static_cast<std::uint32_t>(_pos - start);
      return t;
    }
    case '.': {
      std::uint64_t p = _pos + 1;
      if (p < _limit && Is(static_cast<unsigned char>(_text[p]), kNameStart) && _text[p] != '!') {
        while (p < _limit && (Is(static_cast<unsigned char>(_text[p]), kName)) && _text[p] != '-') ++p;
        if (p < _limit && _text[p] == '.') {
          _pos = p + 1;
          t.kind = DXSdaiToken::Enumeration;
          t.length = static_cast<std::uint32_t>(_pos - start);
          return t;
        }
      }
      _pos = p;
      return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "an enumeration is a name between dots");
    }
    case '+':
    case '-':
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      return LexNumber(start);
    case '\0':
      ++_pos;
      return Fail(DXSdaiDiagnosticKind::InvalidCharacter, start, "NUL byte");
    default:
      if (Is(ch, kNameStart)) {
        std::uint64_t p = _pos + 1;
        while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kName)) ++p;
        _pos = p;
        t.kind = DXSdaiToken::Keyword;
        t.length = static_cast<std::uint32_t>(p - start);
        return t;
      }
      ++_pos;
      return Fail(ch >= 0x80 || ch < 0x20 ? DXSdaiDiagnosticKind::InvalidCharacter : DXSdaiDiagnosticKind::SyntaxError,
                  start, "unexpected character");
  }
  ++_pos;
  t.length = 1;
  return t;
}

std::string_view DXSdaiLexer::StringBody(std::string_view text, std::uint64_t quoteOffset) {
  std::uint64_t p = quoteOffset + 1;
  const std::uint64_t n = text.size();
  for (;;) {
    const void* q = p < n ? std::memchr(text.data() + p, '\'', n - p) : nullptr;
    if (!q) return text.substr(quoteOffset + 1 > n ? n : quoteOffset + 1);
    p = static_cast<const char*>(q) - text.data() + 1;
    if (p < n && text[p] == '\'') {
      ++p;
      continue;
    }
    return text.substr(quoteOffset + 1, p - 1 - (quoteOffset + 1));
  }
}

std::string_view DXSdaiLexer::EnumerationName(std::string_view text, std::uint64_t firstLetter) {
  std::uint64_t p = firstLetter;
  while (p < text.size() && text[p] != '.') ++p;
  return text.substr(firstLetter, p - firstLetter);
}

std::string_view DXSdaiLexer::BinaryDigits(std::string_view text, std::uint64_t quoteOffset) {
  std::uint64_t p = quoteOffset + 1;
  while (p < text.size() && text[p] != '"') ++p;
  return text.substr(quoteOffset + 1, p - quoteOffset - 1);
}

std::string_view DXSdaiLexer::KeywordAt(std::string_view text, std::uint64_t offset) {
  std::uint64_t p = offset;
  while (p < text.size() && Is(static_cast<unsigned char>(text[p]), kName | kNameStart)) ++p;
  return text.substr(offset, p - offset);
}

bool DXSdaiLexer::ReadBigInteger(std::string_view text, std::uint64_t offset, std::int64_t& out) {
  std::uint64_t p = offset;
  if (p < text.size() && text[p] == '+') ++p;
  std::uint64_t e = p;
  if (e < text.size() && text[e] == '-') ++e;
  while (e < text.size() && Is(static_cast<unsigned char>(text[e]), kDigit)) ++e;
  const auto r = std::from_chars(text.data() + p, text.data() + e, out);
  return r.ec == std::errc();
}
