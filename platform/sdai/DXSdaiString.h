// DXSdaiString: a Part 21 string (escapes still encoded) and its decoding to UTF-8.
#pragma once
#include <string>
#include <string_view>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT DXSdaiString {
 public:
  DXSdaiString() = default;
  DXSdaiString(const char* text) : _raw(text ? text : "") {}
  DXSdaiString(std::string raw) : _raw(std::move(raw)) {}
  DXSdaiString(std::string_view raw) : _raw(raw) {}

  // The text between the quotes as written in the file, with '' still doubled and directives undecoded.
  const std::string& Raw() const { return _raw; }
  const char* c_str() const { return _raw.c_str(); }
  bool operator==(const DXSdaiString& o) const { return _raw == o._raw; }
  bool operator==(const char* o) const { return o && _raw == o; }

  // Decodes '' and the \X\hh, \X2\…\X0\, \X4\…\X0\, \S\, \P\ directives into UTF-8.
  // Bytes that are not part of a valid directive are kept as Latin-1 characters, never dropped.
  KOVUnicodeString ConvertToUnicode() const;
  static KOVUnicodeString ConvertToUnicode(std::string_view raw);

 private:
  std::string _raw;
};
