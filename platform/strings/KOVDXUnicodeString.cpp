// Path, date and hash operations of exchange-service strings.
#include "KOVDXUnicodeString.h"

#include <cctype>
#include <cstdlib>

namespace {
// Splits and rebuilds paths, parses ISO 8601 dates and hashes text, working on the bytes of the
// stored string. The path methods build on each other: the last separator gives the file name, the
// file name gives the base name and extension, and the extension's length tells how much to cut
// when it is replaced. The date parser moves a single index through the text and gives up at the
// first part that does not fit.
size_t LastSeparator(const std::string& s) { return s.find_last_of("/\\"); }

// Reads exactly count digits and moves i past them only on success; on failure value may hold a
// partial number.
bool ReadDigits(const std::string& s, size_t& i, size_t count, int& value) {
  if (i + count > s.size()) return false;
  value = 0;
  for (size_t k = 0; k < count; ++k) {
    char c = s[i + k];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  i += count;
  return true;
}

// month indexes the table, so it must already be 1 to 12. By the century rule 2000 is a leap year
// and 1900 is not.
int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}
}  // namespace

KOVDXUnicodeString KOVDXUnicodeString::JoinPath(const KOVUnicodeString& directory, const KOVUnicodeString& name) {
  if (directory.IsNull()) return KOVDXUnicodeString(name);
  std::string d = directory.str();
  // back() needs a non-empty text, which the return above ensures.
  if (d.back() != '/' && d.back() != '\\') d += '/';
  return KOVDXUnicodeString(d + name.str());
}

KOVDXUnicodeString KOVDXUnicodeString::GetDirectory() const {
  size_t pos = LastSeparator(str());
  if (pos == std::string::npos) return {};
  // A separator at position 0 is the root itself, so "/a" gives "/" and not an empty text.
  if (pos == 0) return KOVDXUnicodeString("/");
  return KOVDXUnicodeString(str().substr(0, pos));
}

KOVDXUnicodeString KOVDXUnicodeString::GetFilename() const {
  size_t pos = LastSeparator(str());
  return KOVDXUnicodeString(pos == std::string::npos ? str() : str().substr(pos + 1));
}

KOVDXUnicodeString KOVDXUnicodeString::GetBasename() const {
  std::string name = GetFilename().str();
  size_t dot = name.rfind('.');
  // A leading dot belongs to the name: ".profile" is kept whole, while "a.tar.gz" gives "a.tar".
  if (dot == std::string::npos || dot == 0) return KOVDXUnicodeString(name);
  return KOVDXUnicodeString(name.substr(0, dot));
}

KOVDXUnicodeString KOVDXUnicodeString::GetExtension() const {
  std::string name = GetFilename().str();
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return KOVDXUnicodeString(name.substr(dot));
}

KOVDXUnicodeString KOVDXUnicodeString::ReplaceExtension(const KOVUnicodeString& newExtension) const {
  std::string ext = GetExtension().str();
  // The extension is the tail of the whole path, so cutting its length is enough: "d.x/part.stp"
  // loses 4 bytes and the dot in the directory stays.
  std::string base = str().substr(0, str().size() - ext.size());
  return KOVDXUnicodeString(base + newExtension.str());
}

KOVDXUnicodeString KOVDXUnicodeString::ToNativePath() const {
  std::string path = str();
  for (char& c : path)
    if (c == '\\') c = '/';
  return KOVDXUnicodeString(path);
}

std::optional<KOVDXDateTime> KOVDXUnicodeString::ParseISO8601() const {
  const std::string& s = str();
  KOVDXDateTime dt;
  size_t i = 0;
  if (!ReadDigits(s, i, 4, dt.year) || i >= s.size() || s[i++] != '-') return std::nullopt;
  if (!ReadDigits(s, i, 2, dt.month) || i >= s.size() || s[i++] != '-') return std::nullopt;
  if (!ReadDigits(s, i, 2, dt.day)) return std::nullopt;
  // The month range has to be tested before DaysInMonth uses the month as an index.
  if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > DaysInMonth(dt.year, dt.month)) return std::nullopt;
  if (i == s.size()) return dt;
  if (s[i] != 'T' && s[i] != 't' && s[i] != ' ') return std::nullopt;
  ++i;
  dt.hasTime = true;
  if (!ReadDigits(s, i, 2, dt.hour) || i >= s.size() || s[i++] != ':') return std::nullopt;
  if (!ReadDigits(s, i, 2, dt.minute)) return std::nullopt;
  if (i < s.size() && s[i] == ':') {
    ++i;
    int whole = 0;
    if (!ReadDigits(s, i, 2, whole)) return std::nullopt;
    dt.second = whole;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
      size_t start = ++i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      if (i == start) return std::nullopt;
      // Only the digits go to strtod, behind a fresh "0.", so a comma works like a point: "12,25"
      // gives 12 + 0.25.
      dt.second += std::strtod(("0." + s.substr(start, i - start)).c_str(), nullptr);
    }
  }
  // Seconds up to 60.999 pass, which admits a leap second; hour 24 survives the next test only as
  // 24:00:00.
  if (dt.hour > 24 || dt.minute > 59 || dt.second >= 61.0) return std::nullopt;
  if (dt.hour == 24 && (dt.minute != 0 || dt.second != 0.0)) return std::nullopt;
  if (i == s.size()) return dt;
  if (s[i] == 'Z' || s[i] == 'z') {
    dt.hasZone = true;
    return i + 1 == s.size() ? std::optional(dt) : std::nullopt;
  }
  if (s[i] != '+' && s[i] != '-') return std::nullopt;
  int sign = s[i++] == '-' ? -1 : 1;
  int zh = 0, zm = 0;
  if (!ReadDigits(s, i, 2, zh)) return std::nullopt;
  if (i < s.size()) {
    if (s[i] == ':') ++i;
    if (!ReadDigits(s, i, 2, zm)) return std::nullopt;  // "+05:" with nothing after is not a zone
  }
  if (i != s.size() || zh > 23 || zm > 59) return std::nullopt;
  dt.hasZone = true;
  // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
  dt.zoneOffsetMinutes = sign * (zh * 60 + zm);
  return dt;
}

std::uint32_t KOVDXUnicodeString::GetHash32() const {
  // An empty text hashes to this starting value; the unsigned multiplication wraps modulo 2^32.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : str()) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}
