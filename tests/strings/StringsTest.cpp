// Strings: comparison answers, case mapping, search, numbers, paths, ISO 8601 dates and hashes.
#include <gtest/gtest.h>

#include <string>

#include "KOVDXUnicodeString.h"
#include "KOVPath.h"
#include "KOVString.h"
#include "KOVToken.h"
#include "KOVUnicodeString.h"

// Compare answers 2 for identical texts, 1 for texts that differ only in case and 0 for the rest.
// Case is ignored beyond ASCII too, as Été shows, but letters are matched one to one: ß does not
// expand to SS, so straße and STRASSE differ.
TEST(Strings, CompareAnswers) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {".stpZ", ".stpZ", 2},  {".stpz", ".stpZ", 1},   {".STEPZ", ".stepz", 1}, {".stp", ".stpZ", 0},
      {"", "", 2},            {"a", "", 0},            {"Été", "éTÉ", 1},      {"MADE", "BOUGHT", 0},
      {"straße", "STRASSE", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KOVUnicodeString(c.a).Compare(c.b), c.expected) << c.a << " vs " << c.b;
    // The answer is the same in both directions. It says how alike two texts are and gives no
    // order, so it cannot serve as a sort comparison.
    EXPECT_EQ(KOVUnicodeString(c.b).Compare(c.a), c.expected) << c.b << " vs " << c.a;
    // Equality is the strict answer only: texts that differ in case compare as 1 and are still
    // unequal.
    EXPECT_EQ(KOVUnicodeString(c.a) == KOVUnicodeString(c.b), c.expected == 2);
  }
}

TEST(Strings, CaseSearchAndSubstrings) {
  // The byte 0xff can never occur in valid UTF-8. It has to pass through unchanged without
  // stopping the mapping of the é before it.
  EXPECT_EQ(KOVUnicodeString("transition é\xff").ToUpper(), KOVUnicodeString("TRANSITION É\xff"));
  EXPECT_EQ(KOVUnicodeString("Ab").ToLower(), KOVUnicodeString("ab"));
  KOVUnicodeString path("dir.v2/part.stp.gz");
  struct Case {
    const char* sub;
    int start, mode, expected;
  } cases[] = {{".", 0, 0, 3}, {".", 4, 0, 11}, {".", 0, 2, 15}, {".", 16, 2, -1}, {"zip", 0, 0, -1}};
  // The dots stand at 3, 11 and 15. Mode 0 takes the first match at or after the start, so
  // starting at 4 gives 11. Mode 2 takes the last match, but the start remains a lower bound: from
  // 16 nothing is left and the answer is -1.
  for (const auto& c : cases)
    EXPECT_EQ(path.SearchSubString(c.sub, c.start, c.mode), c.expected) << c.sub << c.start << c.mode;
  EXPECT_EQ(path.SubString(7, 4), KOVUnicodeString("part"));
  // A start beyond the 18 characters gives a null string instead of an error.
  EXPECT_TRUE(path.SubString(100).IsNull());
  // Characters are code points, not bytes or UTF-16 units: the four take 1 + 2 + 3 + 4 = 10 bytes,
  // and the last would need two UTF-16 units.
  EXPECT_EQ(KOVUnicodeString("aé€😀").GetLengthInChar(), 4u);
}

TEST(Strings, NumbersBothWays) {
  KOVUnicodeString s;
  s.BuildFromNum(7, "%04d");
  EXPECT_EQ(s, KOVUnicodeString("0007"));
  // The format alone can make the output long, whatever the number, so the length must not be
  // limited by a small buffer.
  EXPECT_EQ(KOVUnicodeString::FromNum(3, "%0200d").GetLengthInByte(), 200u);
  // 301 integer digits, the point and six default decimals make 308.
  EXPECT_EQ(KOVUnicodeString::FromNum(1e300, "%f").GetLengthInByte(), 308u);
  struct Case {
    const char* text;
    bool ok;
    int value;
  } ints[] = {{"42", true, 42}, {"-7", true, -7}, {"4x", false, 0}, {"", false, 0}, {"99999999999", false, 0}};
  // The whole text has to be a number: 4x fails although it starts with one. A value beyond the
  // int range fails as well and is not clamped.
  for (const auto& c : ints) {
    int v = 0;
    EXPECT_EQ(KOVUnicodeString(c.text).ConvertToNum(v), c.ok) << c.text;
    // The output is compared only after a success, so nothing is promised about it when the
    // conversion fails.
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  double d = 0;
  EXPECT_TRUE(KOVUnicodeString("2.5e-3").ConvertToNum(d));
  EXPECT_DOUBLE_EQ(d, 2.5e-3);
  // 1.0 could be read, but the remaining .0 makes the text as a whole invalid.
  EXPECT_FALSE(KOVUnicodeString("1.0.0").ConvertToNum(d));
}

TEST(Strings, EightBitConversions) {
  // é has a Latin-1 code and becomes the single byte 0xe9. The euro sign has none and becomes one
  // question mark, not one for each of its three UTF-8 bytes.
  EXPECT_EQ(KOVUnicodeString("Ré€").ConvertToLatin1(), std::string("R\xe9?"));
  EXPECT_EQ(KOVUnicodeString::FromLatin1("R\xe9"), KOVUnicodeString("Ré"));
  EXPECT_STREQ(KOVUnicodeString("Ré").ConvertToChar(), "Ré");
  EXPECT_EQ(KOVString("ap214").ToUpper(), KOVString("AP214"));
  // Separators at the ends and in runs produce no empty tokens.
  EXPECT_EQ(KOVToken::Split("  1.0  2.5 -3 ", " "), (std::vector<std::string>{"1.0", "2.5", "-3"}));
  KOVToken token("1.2..3");
  EXPECT_EQ(token.GetNextToken("."), "1");
  // Each call continues where the last one stopped and skips both dots, so the token is 2 and not
  // an empty text.
  EXPECT_EQ(token.GetNextToken("."), "2");
  EXPECT_EQ(token.GetNextToken("."), "3");
  EXPECT_FALSE(token.HasMore("."));
}

TEST(Strings, PathOperations) {
  struct Case {
    const char* path;
    const char* directory;
    const char* filename;
    const char* basename;
    const char* extension;
  } cases[] = {
      {"/data/model.stpZ", "/data", "model.stpZ", "model", ".stpZ"},
      {"/data/model.stpxZ", "/data", "model.stpxZ", "model", ".stpxZ"},
      {"/data/a.stp_files/b.stp", "/data/a.stp_files", "b.stp", "b", ".stp"},
      {"rel/v1.2.part.step", "rel", "v1.2.part.step", "v1.2.part", ".step"},
      {"/my.dir/README", "/my.dir", "README", "README", ""},
      {"/x/.hidden", "/x", ".hidden", ".hidden", ""},
      {"plain", "", "plain", "plain", ""},
      {"/top.stp", "/", "top.stp", "top", ".stp"},
      {"C:\\cad\\gear.STEP", "C:\\cad", "gear.STEP", "gear", ".STEP"},
  };
  // A dot counts as the start of an extension only inside the file name and not as its first
  // character: a.stp_files and my.dir stay whole, and .hidden has no extension. A file directly
  // under the root keeps "/" as its directory, while a bare name has an empty one. Backslashes
  // separate as well.
  for (const auto& c : cases) {
    KOVDXUnicodeString p(c.path);
    EXPECT_EQ(p.GetDirectory().str(), c.directory) << c.path;
    EXPECT_EQ(p.GetFilename().str(), c.filename) << c.path;
    EXPECT_EQ(p.GetBasename().str(), c.basename) << c.path;
    EXPECT_EQ(p.GetExtension().str(), c.extension) << c.path;
    KOVUnicodeString dir, name;
    // The free function has to split at the same place as the methods above, for the same paths.
    KOVSplitPath(c.path, dir, name);
    EXPECT_EQ(dir.str(), c.directory) << c.path;
    EXPECT_EQ(name.str(), c.filename) << c.path;
  }
  struct Replace {
    const char* path;
    const char* extension;
    const char* expected;
  } replaces[] = {
      {"/t/a.stp_files/b.stpZ", ".stp", "/t/a.stp_files/b.stp"},
      {"/t/model.stpxZ", ".stpx", "/t/model.stpx"},
      {"/my.dir/README", ".stp", "/my.dir/README.stp"},
  };
  // The old extension goes as a whole, .stpxZ included. A name without one gets the new one
  // appended, and the dot in my.dir must not be mistaken for it.
  for (const auto& r : replaces)
    EXPECT_EQ(KOVDXUnicodeString(r.path).ReplaceExtension(r.extension).str(), r.expected) << r.path;
  EXPECT_EQ(KOVDXUnicodeString::JoinPath("/tmp/x", "a.stp").str(), "/tmp/x/a.stp");
  EXPECT_EQ(KOVDXUnicodeString::JoinPath("/tmp/x/", "a.stp").str(), "/tmp/x/a.stp");
  // An empty directory adds no slash; otherwise the relative name would turn into a path under the
  // root.
  EXPECT_EQ(KOVDXUnicodeString::JoinPath("", "a.stp").str(), "a.stp");
}

TEST(Strings, SplitPathExAndRealPath) {
  KOVUnicodeString dir, name;
  // Unlike KOVSplitPath, which leaves the directory of a bare name empty, this one fills in an
  // absolute directory.
  KOVSplitPathEx("bare.stpx", dir, name);
  EXPECT_EQ(name.str(), "bare.stpx");
  ASSERT_FALSE(dir.IsNull());
  EXPECT_EQ(dir.str()[0], '/');
  KOVSplitPathEx("/abs/x.stpx", dir, name);
  EXPECT_EQ(dir.str(), "/abs");
  // A path that cannot be resolved comes back as it was given.
  EXPECT_EQ(KOVGetRealPath("/no/such/file.stp").str(), "/no/such/file.stp");
  // Both sides are resolved because /tmp may itself be a link on some systems, so a literal would
  // not do.
  EXPECT_EQ(KOVGetRealPath("/tmp/../tmp").str(), KOVGetRealPath("/tmp").str());
}

TEST(Strings, ISO8601Dates) {
  // Days are checked against month and leap year. Hour 24 is refused with minutes other than zero,
  // and leftovers after a complete date, an unfinished offset or a bare decimal point spoil the
  // whole text.
  for (const char* bad : {"2023-02-29", "2021-04-31", "2021-13-01", "2021-03-04T24:30", "2021-03-04T05:60",
                          "2021-03-04T05:06:07+05:", "2021-03-04T05:06:07Zjunk", "2021-03-04T05:06:07.", "21-03-04",
                          "", "2021/03/04", "2021-03-04T05:06:07+2400"})
    EXPECT_FALSE(KOVDXUnicodeString(bad).ParseISO8601().has_value()) << bad;
  struct Case {
    const char* text;
    int year, month, day, hour, minute;
    double second;
    bool hasTime, hasZone;
    int offset;
  } cases[] = {
      {"2024-02-29", 2024, 2, 29, 0, 0, 0, false, false, 0},
      {"2021-03-04T05:06:07", 2021, 3, 4, 5, 6, 7, true, false, 0},
      {"2021-03-04T05:06:07.25Z", 2021, 3, 4, 5, 6, 7.25, true, true, 0},
      {"2021-03-04T05:06:07+05:30", 2021, 3, 4, 5, 6, 7, true, true, 330},
      {"2021-03-04T05:06-0800", 2021, 3, 4, 5, 6, 0, true, true, -480},
      {"2021-03-04T05:06:07+02", 2021, 3, 4, 5, 6, 7, true, true, 120},
      {"2021-03-04T24:00:00", 2021, 3, 4, 24, 0, 0, true, false, 0},
  };
  // Offsets are signed minutes: +05:30 gives 5 * 60 + 30 = 330 and -0800 gives -480. An offset of
  // 0 is ambiguous without hasZone, which tells Z from no zone at all. Hour 24 is kept as written
  // and does not roll over to the next day.
  for (const auto& c : cases) {
    auto dt = KOVDXUnicodeString(c.text).ParseISO8601();
    // Stops here on failure, since reading an empty optional is undefined.
    ASSERT_TRUE(dt.has_value()) << c.text;
    EXPECT_EQ(dt->year, c.year) << c.text;
    EXPECT_EQ(dt->month, c.month) << c.text;
    EXPECT_EQ(dt->day, c.day) << c.text;
    EXPECT_EQ(dt->hour, c.hour) << c.text;
    EXPECT_EQ(dt->minute, c.minute) << c.text;
    EXPECT_DOUBLE_EQ(dt->second, c.second) << c.text;
    EXPECT_EQ(dt->hasTime, c.hasTime) << c.text;
    EXPECT_EQ(dt->hasZone, c.hasZone) << c.text;
    EXPECT_EQ(dt->zoneOffsetMinutes, c.offset) << c.text;
  }
}

TEST(Strings, Hash32IsFnv1a) {
  struct Case {
    const char* text;
    std::uint32_t hash;
  } cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
  // FNV-1a starts from 0x811c9dc5, then for each byte applies XOR first and multiplies second. The
  // empty text therefore returns the start value. For "a" the XOR with 0x61 gives 0x811c9da4, and
  // the product with the 32-bit prime 0x01000193 gives 0xe40c292c.
  for (const auto& c : cases) EXPECT_EQ(KOVDXUnicodeString(c.text).GetHash32(), c.hash) << c.text;
  // The same bytes in another order must hash differently, which a plain sum would not achieve.
  EXPECT_NE(KOVDXUnicodeString("#12").GetHash32(), KOVDXUnicodeString("#21").GetHash32());
}
