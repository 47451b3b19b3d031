// ExpressLexer: splits EXPRESS source text into identifiers, literals and symbols, dropping remarks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class ExpressTokenKind { Identifier, Number, String, Symbol, End };

struct ExpressToken {
  ExpressTokenKind kind;
  std::string text;   // identifiers upper-cased; symbols as written (":=", "<*", single characters)
  int line;
};

class ExpressLexer {
 public:
  // Tokenizes the whole text. Answers false with a message (line included) on an unterminated remark or string.
  static bool Tokenize(std::string_view text, std::vector<ExpressToken>& tokens, std::string& error);
};
