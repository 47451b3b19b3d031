// The checks of the XML text the parser misplaces or misses: bytes that are not UTF-8, what follows the root element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVXmlTrailingScanner.h"
#include "KOVXmlUtf8Scanner.h"

namespace {

using namespace std::string_literals;

// Fed whole and a byte at a time: a sequence or a line end split between pieces reads as the same.
template <class Scanner>
std::vector<Scanner> FedBothWays(const Scanner& fresh, const std::string& text) {
  Scanner whole = fresh, bytes = fresh;
  whole.Feed(text);
  whole.Finish();
  for (char c : text) bytes.Feed(std::string_view(&c, 1));
  bytes.Finish();
  return {whole, bytes};
}

TEST(XmlUtf8Scanner, TheFirstSequenceThatIsNotUtf8IsPlacedByLineAndColumn) {
  struct Case {
    const char* what;
    std::string text;
    bool found;
    long line, column;
    const char* bytes;
  };
  const Case cases[] = {
      {"ASCII", "<a>\n<b/></a>", false, 0, 0, ""},
      {"every length of sequence", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", false, 0, 0, ""},
      {"a stray byte on the fifth line", "l1\nl2\r\nl3\rl4\n<a>\xFF</a>", true, 5, 4, "0xFF"},
      {"a lead byte broken by a letter", "ab\xC3(", true, 1, 3, "0xC3 0x28"},
      {"a continuation byte alone", "\x80", true, 1, 1, "0x80"},
      {"a shorter form", "\xC0\xAF", true, 1, 1, "0xC0"},
      {"a shorter form of three bytes", "\xE0\x80\xAF", true, 1, 1, "0xE0 0x80"},
      {"a surrogate", "\xED\xA0\x80", true, 1, 1, "0xED 0xA0"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", true, 1, 1, "0xF4 0x90"},
      {"cut at the end", "ok\xE2\x82", true, 1, 3, "0xE2 0x82"},
      // The columns count UTF-16 units, as the parser's: one for e-acute, two for the emoji.
      {"after wide letters", "\xC3\xA9\xF0\x9F\x98\x80\xFE", true, 1, 4, "0xFE"},
      {"a byte order mark counts no column", "\xEF\xBB\xBFx\xFF", true, 1, 2, "0xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const KOVXmlUtf8Scanner& s : FedBothWays(KOVXmlUtf8Scanner(), c.text)) {
      EXPECT_EQ(s.Found(), c.found);
      if (!c.found) continue;
      EXPECT_EQ(s.Line(), c.line);
      EXPECT_EQ(s.Column(), c.column);
      EXPECT_EQ(s.BytesText(), c.bytes);
    }
  }
}

std::string Utf16(const std::string& ascii, bool bigEndian, bool mark) {
  std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

TEST(XmlTrailingScanner, OnlyBlanksCommentsAndInstructionsMayFollowTheRoot) {
  using Fault = KOVXmlTrailingScanner::Fault;
  struct Case {
    const char* what;
    std::string text;
    long rootLine, rootColumn;  // where the root ends, as the parser tells it
    Fault fault;
    long line, column;
  };
  const std::string doc = "<?xml version=\"1.0\"?>\n<r>\n</r>";  // the root ends at line 3, column 5
  const Case cases[] = {
      {"nothing after", doc, 3, 5, Fault::None, 0, 0},
      {"blanks, a comment and an instruction", doc + " \r\n\t<!-- a - b -->\n<?pi x?>\n", 3, 5, Fault::None, 0, 0},
      {"text on the same line", doc + "junk", 3, 5, Fault::Text, 3, 5},
      {"a NUL after a line end", doc + "\n \0\0"s, 3, 5, Fault::Nul, 4, 2},
      {"a NUL inside a comment", doc + "<!-- \0 -->"s, 3, 5, Fault::Nul, 3, 10},
      {"bytes that are no text", doc + "\r\n\xFF\xFE", 3, 5, Fault::Text, 4, 1},
      {"an element", doc + "<x/>", 3, 5, Fault::Text, 3, 5},
      {"a double dash in a comment", doc + "<!-- a -- b -->", 3, 5, Fault::Text, 3, 14},
      {"a comment never closed", doc + "\n<!-- open", 3, 5, Fault::Unclosed, 4, 1},
      // Text before the root's end is the parser's own to judge.
      {"a NUL before the root ends", "<r>\0</r>"s, 1, 9, Fault::None, 0, 0},
      {"the columns of wide letters", "<r>\xC3\xA9\xF0\x9F\x98\x80</r>x", 1, 11, Fault::Text, 1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto encoding = KOVXmlTrailingScanner::EncodingOf(c.text);
    ASSERT_EQ(encoding.unit, 1);
    for (const KOVXmlTrailingScanner& s :
         FedBothWays(KOVXmlTrailingScanner(encoding, c.rootLine, c.rootColumn), c.text)) {
      EXPECT_EQ(s.GetFault(), c.fault) << s.Text();
      if (c.fault == Fault::None) continue;
      EXPECT_EQ(s.Line(), c.line);
      EXPECT_EQ(s.Column(), c.column);
    }
  }
  // The same in UTF-16 of either byte order, with and without a byte order mark.
  for (bool big : {false, true})
    for (bool mark : {false, true}) {
      SCOPED_TRACE(std::string(big ? "big" : "little") + (mark ? " with mark" : ""));
      const std::string text = Utf16(doc + "\n<!-- c -->\n  x", big, mark);
      const auto encoding = KOVXmlTrailingScanner::EncodingOf(text);
      EXPECT_EQ(encoding.unit, 2);
      EXPECT_EQ(encoding.bigEndian, big);
      for (const KOVXmlTrailingScanner& s : FedBothWays(KOVXmlTrailingScanner(encoding, 3, 5), text)) {
        EXPECT_EQ(s.GetFault(), Fault::Text);
        EXPECT_EQ(s.Line(), 5);
        EXPECT_EQ(s.Column(), 3);
      }
    }
  EXPECT_EQ(KOVXmlTrailingScanner::EncodingOf(std::string("<\0\0\0", 4)).unit, 0);
}

}  // namespace
