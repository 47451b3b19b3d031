// KOVXercesNameCache: a direct-mapped table by the parser's pointer, checked against the text it holds.
#include "KOVXercesNameCache.h"

#include <cstring>

#include "KOVXercesText.h"

const KOVUnicodeString& KOVXercesNameCache::Get(const XMLCh* text) {
  if (!text) return _empty;
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  Entry& entry = _entries[(address >> 1 ^ address >> 9) % kEntries];
  // The copy's terminating NUL is compared too: a longer text at the same place does not match.
  if (entry.key == text && std::memcmp(text, entry.copy.c_str(), (entry.copy.size() + 1) * sizeof(XMLCh)) == 0)
    return entry.text;
  size_t length = 0;
  while (text[length]) ++length;
  entry.key = text;
  entry.copy.assign(text, text + length);
  KOVXercesText::ToUTF8(text, length, _utf8);
  entry.text.Assign(_utf8);
  return entry.text;
}
