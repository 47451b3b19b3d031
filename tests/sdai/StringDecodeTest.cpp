// Decoding of Part 21 strings to UTF-8: quotes, directives, raw 8-bit bytes and malformed directives.
#include <gtest/gtest.h>

#include "DXSdaiString.h"

namespace {
struct DecodeCase {
  const char* raw;
  const char* utf8;
};

const DecodeCase kCases[] = {
    {"", ""},
    {"plain text", "plain text"},
    {"it''s", "it's"},
    {"a\\\\b", "a\\b"},
    {"\\X\\E9t\\X\\E9", "\xC3\xA9t\xC3\xA9"},
    {"\\X\\e9", "\xC3\xA9"},
    {"\\X2\\00E9\\X0\\", "\xC3\xA9"},
    {"\\X2\\041F0440\\X0\\!", "\xD0\x9F\xD1\x80!"},
    {"\\X2\\D83DDE00\\X0\\", "\xF0\x9F\x98\x80"},
    {"\\X4\\0001F600\\X0\\", "\xF0\x9F\x98\x80"},
    {"\\X2\\\\X0\\", ""},
    {"\\S\\i", "\xC3\xA9"},
    {"\\PA\\\\S\\i", "\xC3\xA9"},
    {"caf\xC3\xA9", "caf\xC3\xA9"},          // raw UTF-8 kept
    {"caf\xE9", "caf\xC3\xA9"},              // raw Latin-1 byte kept as its character
    {"\xFF\xFE", "\xC3\xBF\xC3\xBE"},
    {"line\r\nbreak", "linebreak"},          // line breaks inside a string are not part of it
    {"\\X2\\00E", "\\X2\\00E"},              // malformed directives stay as written
    {"\\X2\\00E9", "\\X2\\00E9"},
    {"\\X\\G1", "\\X\\G1"},
    {"\\X4\\FFFFFFFF\\X0\\", "\xEF\xBF\xBD"},
    {"\\X2\\DC00\\X0\\", "\xEF\xBF\xBD"},    // a lone low surrogate
    {"end\\", "end\\"},
    {"\\Q\\", "\\Q\\"},
};

TEST(StringDecode, DirectivesAndRawBytes) {
  for (const DecodeCase& c : kCases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(DXSdaiString(c.raw).ConvertToUnicode().str(), c.utf8);
  }
}
}  // namespace
