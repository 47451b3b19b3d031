// KOVToken: splits a text into tokens at any of a set of separator characters.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "KOVExport.h"

class KOV_EXPORT KOVToken {
 public:
  explicit KOVToken(std::string text) : _text(std::move(text)) {}
  // Next non-empty token, or an empty text when none is left.
  std::string GetNextToken(std::string_view separators);
  bool HasMore(std::string_view separators) const;
  void Reset() { _pos = 0; }
  static std::vector<std::string> Split(std::string_view text, std::string_view separators);

 private:
  std::string _text;
  size_t _pos = 0;
};
