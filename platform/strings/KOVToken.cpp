// Tokenizing by separator characters; empty tokens are skipped.
#include "KOVToken.h"

// Walks the text with one position, which each call leaves at the end of the token it returns.
// HasMore looks ahead from there without moving it, and Split alternates the two until nothing is
// left: "a,;b" with separators ",;" gives "a" and "b".
std::string KOVToken::GetNextToken(std::string_view separators) {
  size_t start = _text.find_first_not_of(separators, _pos);
  if (start == std::string::npos) {
    _pos = _text.size();
    return {};
  }
  size_t end = _text.find_first_of(separators, start);
  if (end == std::string::npos) end = _text.size();
  _pos = end;
  return _text.substr(start, end - start);
}

bool KOVToken::HasMore(std::string_view separators) const {
  return _text.find_first_not_of(separators, _pos) != std::string::npos;
}

std::vector<std::string> KOVToken::Split(std::string_view text, std::string_view separators) {
  KOVToken token{std::string(text)};
  std::vector<std::string> out;
  while (token.HasMore(separators)) out.push_back(token.GetNextToken(separators));
  return out;
}
