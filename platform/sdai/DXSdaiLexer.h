// DXSdaiLexer: splits Part 21 text into tokens, skipping blanks and comments.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "DXSdaiDiagnostic.h"
#include "DXSdaiToken.h"

class DXSdaiLexer {
 public:
  // Tokens are read from `position` up to `limit`; offsets are positions in `text`.
  DXSdaiLexer(std::string_view text, std::uint64_t position, std::uint64_t limit);

  DXSdaiToken Next();
  std::uint64_t Position() const { return _pos; }
  void Seek(std::uint64_t position) { _pos = position; }
  std::uint64_t Limit() const { return _limit; }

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

 private:
  DXSdaiToken Fail(DXSdaiDiagnosticKind kind, std::uint64_t offset, const char* detail);
  bool SkipBlanksAndComments(DXSdaiToken& error);
  DXSdaiToken LexNumber(std::uint64_t start);

  const char* _text;
  std::uint64_t _pos;
  std::uint64_t _limit;
  DXSdaiDiagnosticKind _errorKind = DXSdaiDiagnosticKind::SyntaxError;
  std::uint64_t _errorOffset = 0;
  const char* _errorDetail = "";
};
