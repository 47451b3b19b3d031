// 8-bit text helpers.
#include "KOVString.h"

#include <cctype>

// Upper-cases a copy byte by byte, following the current C locale.
KOVString KOVString::ToUpper() const {
  std::string out = _text;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return KOVString(out);
}
