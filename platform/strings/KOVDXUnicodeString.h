// KOVDXUnicodeString: text with the exchange services' path, date and hash operations.
#pragma once
#include <cstdint>
#include <optional>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

struct KOV_EXPORT KOVDXDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0;
  double second = 0.0;
  bool hasTime = false;
  bool hasZone = false;
  int zoneOffsetMinutes = 0;  // east of UTC; 0 for "Z"
};

class KOV_EXPORT KOVDXUnicodeString : public KOVUnicodeString {
 public:
  using KOVUnicodeString::KOVUnicodeString;
  KOVDXUnicodeString(const KOVUnicodeString& s) : KOVUnicodeString(s) {}

  // Paths use '/' as separator; a '\' is accepted as one when reading.
  static KOVDXUnicodeString JoinPath(const KOVUnicodeString& directory, const KOVUnicodeString& name);
  KOVDXUnicodeString GetDirectory() const;   // "" when the path has no directory
  KOVDXUnicodeString GetFilename() const;    // last component
  KOVDXUnicodeString GetBasename() const;    // last component without its final extension
  KOVDXUnicodeString GetExtension() const;   // final extension with its dot, "" when none
  // Replaces only the final extension (adds one when there is none); newExtension starts with its dot.
  KOVDXUnicodeString ReplaceExtension(const KOVUnicodeString& newExtension) const;

  // The path with the native separator ('/') in place of every '\\'.
  KOVDXUnicodeString ToNativePath() const;

  // ISO 8601: YYYY-MM-DD, optionally 'T'hh:mm[:ss[.fff]] and a zone "Z" or ±hh[:mm].
  std::optional<KOVDXDateTime> ParseISO8601() const;

  // FNV-1a over the UTF-8 bytes.
  std::uint32_t GetHash32() const;
};
