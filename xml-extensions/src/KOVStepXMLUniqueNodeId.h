// Ids that tell the objects of several parsed AP242 XML files apart: a node's uid hashed with its file's path.
#pragma once
#include <array>

#include "KOVDXUnicodeString.h"
#include "KOVStepXMLNode.h"

// 32-bit FNV-1a over the UTF-8 bytes, written least significant byte first as lowercase hexadecimal,
// then a NUL ("abc" gives "0be9471a").
std::array<char, 9> ComputeFNV1aHex(const KOVDXUnicodeString& text);

// The root's own uid unchanged; for any other node the hash of its uid followed by the root's "FilePath".
KOVUnicodeString GetUniqueNodeId(const KOVStepXMLNode* node);
