// KOVDXFileServices: unpacking compressed files, readability tests and path splitting.
#pragma once
#include <cstdint>
#include <string>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVDXFileServices {
 public:
  // Unpacks source into target, choosing by the source's first bytes: gzip (1f 8b) through zlib,
  // zip ("PK\3\4") by its first regular entry. Only target is written (an entry's own name never
  // chooses a path) and it is created new; an existing target, a link included, is refused.
  // 0 on success; negative on failure, with no target left behind and, when asked, the reason in words.
  // Unpacking stops at the limit UnpackLimitFor gives for the source's size and the target's folder.
  static int ExtractOrUncompressFile(const KOVUnicodeString& source, const KOVUnicodeString& target,
                                     std::string* reason = nullptr);

  static constexpr std::uint64_t kGiB = std::uint64_t(1) << 30;
  // The unpack limit setting in bytes; 0, the default, asks for the default rule.
  static void SetUnpackLimit(std::uint64_t bytes);
  static std::uint64_t GetUnpackLimit();
  // The most bytes one unpacking of compressedSize bytes into folder may write (links followed).
  static std::uint64_t UnpackLimitFor(std::uint64_t compressedSize, const KOVUnicodeString& folder);
  // The rule itself: the setting, or by default 100 times the compressed size and at least 1 GiB (deflate
  // reaches 1000 to 1, STEP text rarely 30); never more than the free space less 1 GiB.
  static std::uint64_t UnpackLimitRule(std::uint64_t setting, std::uint64_t compressedSize, std::uint64_t freeBytes);
  // Free bytes of the file system holding path; the largest value when it cannot be told.
  static std::uint64_t FreeSpace(const KOVUnicodeString& path);
  // 0 when path is a regular file this process can read, -1 otherwise.
  static int IsAReadableFile(const KOVUnicodeString& path);
  // Directory ("" when none), base name, and extension without its dot ("" when none).
  static void SplitFilePath(const KOVUnicodeString& path, KOVUnicodeString& directory, KOVUnicodeString& basename,
                            KOVUnicodeString& extension);
};
