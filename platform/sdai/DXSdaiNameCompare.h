// DXSdaiCompareName: the dictionary's name order, comparing a name in any case with an upper-case table name;
// DXSdaiEqualsIgnoringCase: two names in any case.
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

inline bool DXSdaiEqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
