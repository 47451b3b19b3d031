// KOVString: 8-bit text, as the platform passes schema names and prefixes.
#pragma once
#include <string>
#include <string_view>

#include "KOVExport.h"

// Holds an 8-bit text by value, with comparison, search and slicing by byte position. A null
// pointer is stored as empty text, so the conversions to const char* have a terminated string to
// return; that pointer lasts only until the object is changed or destroyed.
class KOV_EXPORT KOVString {
 public:
  KOVString() = default;
  KOVString(const char* text) : _text(text ? text : "") {}
  KOVString(std::string text) : _text(std::move(text)) {}

  bool operator==(const KOVString& other) const { return _text == other._text; }
  bool operator<(const KOVString& other) const { return _text < other._text; }
  KOVString& operator+=(const KOVString& other) {
    _text += other._text;
    return *this;
  }
  size_t GetLength() const { return _text.size(); }
  bool IsNull() const { return _text.empty(); }
  // Byte position of sub at or after start, -1 when absent.
  int Search(std::string_view sub, size_t start = 0) const {
    size_t pos = _text.find(sub, start);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
  }
  KOVString SubString(size_t start, size_t length = std::string::npos) const {
    // std::string::substr throws when start lies beyond the end, so that case is answered with an
    // empty text first.
    return start >= _text.size() ? KOVString() : KOVString(_text.substr(start, length));
  }
  KOVString ToUpper() const;
  operator const char*() const { return _text.c_str(); }
  const char* c_str() const { return _text.c_str(); }
  const std::string& str() const { return _text; }

 private:
  std::string _text;
};
