// DXSdaiCompareName: the dictionary's name order, comparing a name in any case with an upper-case table name;
// DXSdaiEqualsIgnoringCase: two names in any case.
#pragma once
#include <string_view>

// Names are ASCII: folded inline, without a library call per letter (the dictionary is searched by name
// on every attribute and kind lookup).
inline unsigned char DXSdaiUpperAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

inline int DXSdaiCompareName(std::string_view name, const char* upper) {
  size_t i = 0;
  for (; i < name.size() && upper[i] != '\0'; ++i) {
    const auto a = DXSdaiUpperAscii(static_cast<unsigned char>(name[i]));
    const auto b = static_cast<unsigned char>(upper[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (i < name.size()) return 1;
  return upper[i] == '\0' ? 0 : -1;
}

inline bool DXSdaiEqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (DXSdaiUpperAscii(static_cast<unsigned char>(a[i])) != DXSdaiUpperAscii(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
