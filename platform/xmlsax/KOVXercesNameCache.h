// KOVXercesNameCache: the UTF-8 form of the parser's element names and namespace texts, converted once each.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <xercesc/util/XercesDefs.hpp>

#include "KOVUnicodeString.h"

// A file names a few dozen elements and one or two namespaces, millions of times: each text is converted on its
// first use and found again by the parser's pointer. The parser may reuse a pointer for another text (its element
// stack rewrites its names), so an entry is taken only when its UTF-16 copy still matches. Texts that must stay
// valid together (the names of one element) come from caches of their own.
class KOVXercesNameCache {
 public:
  // The converted text, valid until the next call.
  const KOVUnicodeString& Get(const XMLCh* text);

 private:
  struct Entry {
    const XMLCh* key = nullptr;
    std::u16string copy;
    KOVUnicodeString text;
  };
  static constexpr size_t kEntries = 256;
  std::array<Entry, kEntries> _entries;
  KOVUnicodeString _empty;
  std::string _utf8;
};
