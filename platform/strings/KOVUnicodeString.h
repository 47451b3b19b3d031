// KOVUnicodeString: text in UTF-8. Positions and lengths are in bytes unless a name says characters.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "KOVExport.h"

class KOV_EXPORT KOVUnicodeString {
 public:
  KOVUnicodeString() = default;
  KOVUnicodeString(const char* text) : _text(text ? text : "") {}
  KOVUnicodeString(std::string text) : _text(std::move(text)) {}
  KOVUnicodeString(std::string_view text) : _text(text) {}

  // 0: different; 1: equal when letter case is ignored; 2: identical.
  int Compare(const KOVUnicodeString& other) const;
  bool operator==(const KOVUnicodeString& other) const { return _text == other._text; }
  bool operator!=(const KOVUnicodeString& other) const { return _text != other._text; }
  bool operator<(const KOVUnicodeString& other) const { return _text < other._text; }
  KOVUnicodeString& operator+=(const KOVUnicodeString& other) {
    _text += other._text;
    return *this;
  }
  friend KOVUnicodeString operator+(KOVUnicodeString a, const KOVUnicodeString& b) { return a += b; }

  // Replaces the text, keeping the room already held, for callers that fill one string again and again.
  void Assign(std::string_view text) { _text.assign(text); }

  bool IsNull() const { return _text.empty(); }
  size_t GetLengthInByte() const { return _text.size(); }
  size_t GetLengthInChar() const;

  KOVUnicodeString ToUpper() const;
  KOVUnicodeString ToLower() const;
  void ToUpperInPlace() { *this = ToUpper(); }

  // Byte position of sub at or after start (mode 0), or of its last occurrence (mode 2); -1 when absent.
  int SearchSubString(const KOVUnicodeString& sub, int start = 0, int mode = 0) const;
  KOVUnicodeString SubString(size_t start, size_t length = std::string::npos) const;
  bool StartsWith(std::string_view prefix) const { return _text.compare(0, prefix.size(), prefix) == 0; }
  bool EndsWith(std::string_view suffix) const {
    return _text.size() >= suffix.size() && _text.compare(_text.size() - suffix.size(), suffix.size(), suffix) == 0;
  }

  // printf-style formatting of one number, e.g. BuildFromNum(7, "%04d").
  void BuildFromNum(int value, const char* format = "%d");
  void BuildFromNum(double value, const char* format = "%g");
  static KOVUnicodeString FromNum(int value, const char* format = "%d");
  static KOVUnicodeString FromNum(double value, const char* format = "%g");

  // Parses the whole text as a number; false when it is not one.
  bool ConvertToNum(int& value) const;
  bool ConvertToNum(double& value) const;

  // 8-bit form: UTF-8 bytes as they are (ConvertToLatin1 maps code points above 255 to '?').
  const char* ConvertToChar() const { return _text.c_str(); }
  std::string ConvertToLatin1() const;
  static KOVUnicodeString FromLatin1(std::string_view bytes);
  // Appends a code point as UTF-8.
  void AppendCodePoint(char32_t cp);

  const std::string& str() const { return _text; }
  const char* c_str() const { return _text.c_str(); }

 private:
  std::string _text;
};

template <>
struct std::hash<KOVUnicodeString> {
  size_t operator()(const KOVUnicodeString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
