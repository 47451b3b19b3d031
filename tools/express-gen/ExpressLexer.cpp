// ExpressLexer: splits EXPRESS source text into identifiers, literals and symbols, dropping remarks.
#include "ExpressLexer.h"

#include <cctype>

namespace {

// Tokenize makes one pass over the text with a cursor and a line counter, and the current
// character picks the branch that consumes the next piece. Remarks are tested before symbols, as
// their opening characters would otherwise come out as symbols. Each token carries the line it
// starts on, for the parser's messages. A successful run ends the list with an End token, which
// the parser needs to stop on.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

bool ExpressLexer::Tokenize(std::string_view text, std::vector<ExpressToken>& tokens, std::string& error) {
  tokens.clear();
  int line = 1;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '(' && i + 1 < n && text[i + 1] == '*') {
      // Embedded remarks nest.
      int depth = 1, startLine = line;
      i += 2;
      while (i < n && depth > 0) {
        if (text[i] == '\n') ++line;
        if (text[i] == '(' && i + 1 < n && text[i + 1] == '*') {
          ++depth;
          i += 2;
        } else if (text[i] == '*' && i + 1 < n && text[i + 1] == ')') {
          --depth;
          i += 2;
        } else {
          ++i;
        }
      }
      if (depth > 0) {
        error = "line " + std::to_string(startLine) + ": unterminated remark";
        return false;
      }
      continue;
    }
    if (c == '-' && i + 1 < n && text[i + 1] == '-') {
      while (i < n && text[i] != '\n') ++i;
      continue;
    }
    if (c == '\'' || c == '"') {
      const char quote = c;
      const int startLine = line;
      std::string value;
      ++i;
      bool closed = false;
      while (i < n) {
        if (text[i] == quote) {
          // A doubled apostrophe stands for one inside the string, so 'it''s' yields it's.
          // Double-quoted strings have no such escape and end at the next quote.
          if (quote == '\'' && i + 1 < n && text[i + 1] == '\'') {
            value += '\'';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (text[i] == '\n') ++line;
        value += text[i++];
      }
      if (!closed) {
        error = "line " + std::to_string(startLine) + ": unterminated string";
        return false;
      }
      tokens.push_back({ExpressTokenKind::String, std::move(value), startLine});
      continue;
    }
    if (IsIdentStart(c)) {
      size_t start = i;
      while (i < n && IsIdentChar(text[i])) ++i;
      std::string word(text.substr(start, i - start));
      // Upper-casing here lets the parser and the schema maps compare names exactly, whatever case
      // the source uses.
      for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      tokens.push_back({ExpressTokenKind::Identifier, std::move(word), line});
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // The run takes letters, dots and underscores as well, so 1.5E3 is one token. The text is
      // not checked or converted; the parser only skips numbers.
      size_t start = i;
      while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.' || text[i] == '_')) ++i;
      tokens.push_back({ExpressTokenKind::Number, std::string(text.substr(start, i - start)), line});
      continue;
    }
    static constexpr std::string_view kPairs[] = {":=", "<*", "||", "<=", ">=", "<>", "**"};
    std::string symbol(1, c);
    // Pairs are tried before the single character is accepted, so := is not split into a colon and
    // an equals sign. At the last character substr gives one character and no pair matches.
    for (std::string_view pair : kPairs) {
      if (text.substr(i, 2) == pair) {
        symbol = std::string(pair);
        break;
      }
    }
    i += symbol.size();
    tokens.push_back({ExpressTokenKind::Symbol, std::move(symbol), line});
  }
  tokens.push_back({ExpressTokenKind::End, "", line});
  return true;
}
