// DXSdaiLexer: splits Part 21 text into tokens, skipping blanks and comments.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "DXSdaiCell.h"
#include "DXSdaiDiagnostic.h"
#include "DXSdaiInternal.h"
#include "DXSdaiToken.h"
#include "KOVExport.h"

// Byte classes of the Part 21 alphabet.
namespace DXSdaiLexerClass {
enum : std::uint8_t { kBlank = 1, kDigit = 2, kNameStart = 4, kName = 8, kHex = 16 };

struct KOV_EXPORT ClassTable {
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
inline constexpr ClassTable kClass;

inline bool Is(unsigned char ch, std::uint8_t cls) { return (kClass.c[ch] & cls) != 0; }
}  // namespace DXSdaiLexerClass

// What ClosingQuote learnt while looking past apostrophes, so that damaged text costs its length once, not
// once per string in it: the next `; #n =` after `boundFrom` is at `bound`, and no apostrophe in
// (failFrom, failTo) can end a string but where it stands. Both follow from the text alone.
struct KOV_EXPORT DXSdaiQuoteMemo {
  std::uint64_t boundFrom = ~std::uint64_t{0}, bound = 0;
  std::uint64_t failFrom = ~std::uint64_t{0}, failTo = 0;
};

// The lexer is the innermost loop of every load: one switch on the first byte, a byte-class table for
// names and digits, memchr for the bodies of strings and comments, and numbers converted in the same pass
// (integers by hand, reals through from_chars) so the parser never looks at their text again.
class DXSDAI_INTERNAL DXSdaiLexer {
 public:
  // Tokens are read from `position` up to `limit`; offsets are positions in `text`.
  DXSdaiLexer(std::string_view text, std::uint64_t position, std::uint64_t limit);

  DXSdaiToken Next();
  // Consumes `c` when it is the very next byte: the common case of the punctuation a parser expects.
  bool TakeIf(char c) {
    if (_pos < _limit && _text[_pos] == c) {
      ++_pos;
      return true;
    }
    return false;
  }
  std::uint64_t Position() const { return _pos; }
  void Seek(std::uint64_t position) { _pos = position; }
  std::uint64_t Limit() const { return _limit; }

  // Where the lexer writes the offset of each apostrophe it took into a string (see ClosingQuote); none
  // when null.
  void SetStrayQuotes(std::vector<std::uint64_t>* strays) { _strays = strays; }

  // After an Error token: what went wrong, where, and a short detail.
  DXSdaiDiagnosticKind ErrorKind() const { return _errorKind; }
  std::uint64_t ErrorOffset() const { return _errorOffset; }
  const char* ErrorDetail() const { return _errorDetail; }

  // Texts of tokens re-read from their offsets once the lexer is gone (the token was valid when lexed).
  static std::string_view StringBody(std::string_view text, std::uint64_t quoteOffset);  // '' still doubled
  static std::string_view EnumerationName(std::string_view text, std::uint64_t firstLetter);
  static std::string_view BinaryDigits(std::string_view text, std::uint64_t quoteOffset);
  static std::string_view KeywordAt(std::string_view text, std::uint64_t offset);
  static bool ReadBigInteger(std::string_view text, std::uint64_t offset, std::int64_t& out);

  // A string ends at a lone apostrophe only where the grammar lets it end: before ',' or ')' (after blanks
  // and comments), or at the end of the text. Given a string's first lone apostrophe `quote`, answers the
  // one that ends it: `quote` itself, or else the next lone apostrophe that may end a string before the
  // next `; #n =` (the others are taken as part of the string), or `quote` again when there is none, so
  // that a damaged string never swallows the instances after it.
  static std::uint64_t ClosingQuote(const char* text, std::uint64_t quote, std::uint64_t limit,
                                    DXSdaiQuoteMemo* memo = nullptr);
  // True when a string may end just before `position`.
  static bool MayFollowString(const char* text, std::uint64_t position, std::uint64_t limit);
  // The quote that ends the string whose body goes on at `from` (no lone apostrophe of the body lies
  // before it), as the lexer finds it; `limit` when the string runs to the end of the text.
  static std::uint64_t StringEnd(const char* text, std::uint64_t from, std::uint64_t limit,
                                 DXSdaiQuoteMemo* memo = nullptr);

 private:
  DXSdaiToken Fail(DXSdaiDiagnosticKind kind, std::uint64_t offset, const char* detail);
  DXSdaiToken NextToken();
  bool SkipBlanksAndComments(DXSdaiToken& error);
  DXSdaiToken LexNumber(std::uint64_t start);
  [[gnu::noinline]] std::uint64_t EndOfString(std::uint64_t quote);

  const char* _text;
  std::uint64_t _pos;
  std::uint64_t _limit;
  DXSdaiDiagnosticKind _errorKind = DXSdaiDiagnosticKind::SyntaxError;
  std::uint64_t _errorOffset = 0;
  const char* _errorDetail = "";
  std::vector<std::uint64_t>* _strays = nullptr;
  DXSdaiQuoteMemo _quotes;
};

[[gnu::always_inline]] inline bool DXSdaiLexer::SkipBlanksAndComments(DXSdaiToken& error) {
  for (;;) {
    while (_pos < _limit && DXSdaiLexerClass::Is(static_cast<unsigned char>(_text[_pos]), DXSdaiLexerClass::kBlank)) ++_pos;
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

[[gnu::always_inline]] inline DXSdaiToken DXSdaiLexer::Next() {
  const std::uint64_t before = _pos;
  DXSdaiToken t = NextToken();
  // Every call consumes input, so that no caller can loop on one fault.
  if (t.kind != DXSdaiToken::End && _pos <= before) _pos = before + 1;
  return t;
}

[[gnu::always_inline]] inline DXSdaiToken DXSdaiLexer::NextToken() {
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
      while (p < _limit && DXSdaiLexerClass::Is(static_cast<unsigned char>(_text[p]), DXSdaiLexerClass::kDigit)) {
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
      // Nearly every string is followed by ',' or ')': only the others need a closer look.
      if (p < _limit && _text[p] != ',' && _text[p] != ')') p = EndOfString(p - 1) + 1;
      _pos = p;
      t.kind = DXSdaiToken::String;
      t.length = static_cast<std::uint32_t>(p - start > UINT32_MAX ? UINT32_MAX : p - start);
      return t;
    }
    case '"': {
      std::uint64_t p = _pos + 1;
      while (p < _limit && DXSdaiLexerClass::Is(static_cast<unsigned char>(_text[p]), DXSdaiLexerClass::kHex)) ++p;
      if (p >= _limit || _text[p] != '"' || p == _pos + 1) {
        // Only a closing double quote is taken with the fault: any other byte starts the next token.
        _pos = p < _limit && _text[p] == '"' ? p + 1 : p;
        return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "a binary holds hexadecimal digits between double quotes");
      }
      _pos = p + 1;
      t.kind = DXSdaiToken::Binary;
      t.length = static_cast<std::uint32_t>(_pos - start);
      return t;
    }
    case '.': {
      std::uint64_t p = _pos + 1;
      if (p < _limit && DXSdaiLexerClass::Is(static_cast<unsigned char>(_text[p]), DXSdaiLexerClass::kNameStart) && _text[p] != '!') {
        while (p < _limit && (DXSdaiLexerClass::Is(static_cast<unsigned char>(_text[p]), DXSdaiLexerClass::kName)) && _text[p] != '-') ++p;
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
      if (DXSdaiLexerClass::Is(ch, DXSdaiLexerClass::kNameStart)) {
        std::uint64_t p = _pos + 1;
        while (p < _limit && DXSdaiLexerClass::Is(static_cast<unsigned char>(_text[p]), DXSdaiLexerClass::kName)) ++p;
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
