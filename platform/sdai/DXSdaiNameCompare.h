// DXSdaiCompareName: the dictionary's name order, comparing a name in any case with an upper-case table name.
#pragma once
#include <cctype>
#include <string_view>

inline int DXSdaiCompareName(std::string_view name, const char* upper) {
  size_t i = 0;
  for (; i < name.size() && upper[i] != '\0'; ++i) {
    const auto a = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[i])));
    const auto b = static_cast<unsigned char>(upper[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (i < name.size()) return 1;
  return upper[i] == '\0' ? 0 : -1;
}
