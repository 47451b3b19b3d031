// FNV-1a ids of XML nodes across files.
#include "KOVStepXMLUniqueNodeId.h"

#include <cstdint>

// Turns text into a short printable id and applies that to a node's uid joined with its root's
// file path, so equal uids from different files normally get different ids.
std::array<char, 9> ComputeFNV1aHex(const KOVDXUnicodeString& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint32_t hash = 0x811c9dc5u;
  for (unsigned char byte : text.str()) {
    hash ^= byte;
    hash *= 0x01000193u;
  }
  std::array<char, 9> out{};
  // With i = 0 the low byte comes first: 0x1a47e90b yields "0b", then "e9", "47", "1a".
  for (int i = 0; i < 4; ++i) {
    const unsigned byte = (hash >> (8 * i)) & 0xffu;
    out[2 * i] = kDigits[byte >> 4];
    out[2 * i + 1] = kDigits[byte & 0xfu];
  }
  out[8] = '\0';
  return out;
}

KOVUnicodeString GetUniqueNodeId(const KOVStepXMLNode* node) {
  if (!node) return {};
  if (!node->root) return node->uid;
  const std::array<char, 9> hex = ComputeFNV1aHex(KOVDXUnicodeString(node->uid + node->root->GetAttribute("FilePath")));
  return KOVUnicodeString(hex.data());
}
