// KOVDXFileServices: unpacking compressed files, readability tests and path splitting.
#pragma once
#include "KOVUnicodeString.h"

class KOVDXFileServices {
 public:
  // Unpacks source into target, choosing by the source's first bytes: gzip (1f 8b) through zlib,
  // zip ("PK\3\4") by its first regular entry. Only target is written (an entry's own name never
  // chooses a path) and it is created new; an existing target, a link included, is refused.
  // 0 on success; negative on failure, with no target left behind.
  static int ExtractOrUncompressFile(const KOVUnicodeString& source, const KOVUnicodeString& target);
  // 0 when path is a regular file this process can read, -1 otherwise.
  static int IsAReadableFile(const KOVUnicodeString& path);
  // Directory ("" when none), base name, and extension without its dot ("" when none).
  static void SplitFilePath(const KOVUnicodeString& path, KOVUnicodeString& directory, KOVUnicodeString& basename,
                            KOVUnicodeString& extension);
};
