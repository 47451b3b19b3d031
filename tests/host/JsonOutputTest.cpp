// The record's JSON text as the writer makes it: escapes, numbers, separators, and a write that fails.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "KOVHostImport.h"
#include "KOVHostJsonOutput.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostSummary.h"
#include "TestSupport.h"

namespace {

// Runs the caller's function against an output over a local string and closes that output before
// the string is returned. A Close that reports failure fails the test with its reason.
std::string Text(const std::function<void(KOVHostJsonOutput&)>& write) {
  std::string text;
  KOVHostJsonOutput out(text);
  write(out);
  std::string reason;
  EXPECT_TRUE(out.Close(reason)) << reason;
  return text;
}

TEST(HostJsonOutput, StringsAreEscapedAndIllFormedUtf8BecomesTheReplacementCharacter) {
  struct Case {
    std::string in;
    std::string out;  // without the quotes
  };
  // Octal escapes stand before a letter b, which a hex escape would take in as one more digit. E2
  // 82 could begin a character, so that prefix becomes a single EF BF BD, whereas A0 cannot follow
  // ED and 90 cannot follow F4, so each byte of those sequences is replaced on its own.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"", ""},
      {"say \"hi\" \\ bye", "say \\\"hi\\\" \\\\ bye"},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {std::string("nul\0end", 7), "nul\\u0000end"},
      {"\x01\x1f", "\\u0001\\u001f"},
      {"\x7f/", "\x7f/"},  // DEL and the slash stand as they are
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},  // 2, 3, 4 bytes
      {"a\377b", "a\357\277\275b"},                              // a byte that starts nothing
      {"end\xC3", "end\xEF\xBF\xBD"},                            // a sequence cut short at the end
      {"\xE2\x82x", "\xEF\xBF\xBDx"},                            // cut short inside: one replacement for its prefix
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong form: each byte replaced
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const std::string text = Text([&](KOVHostJsonOutput& w) { w.String(c.in); });
    EXPECT_EQ(text, "\"" + c.out + "\"");
    EXPECT_TRUE(nlohmann::json::accept(text));
  }
}

TEST(HostJsonOutput, NumbersAreTheShortestTextThatReadsBackAndNonFiniteOnesNull) {
  struct Case {
    double in;
    const char* out;
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal itself already rounds
  // to 9007199254740992. JSON has no NaN or infinity, hence null for them.
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1e-300, "1e-300"},
      {5e-324, "5e-324"},
      {1e21, "1e+21"},
      {9007199254740993.0, "9007199254740992"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const std::string text = Text([&](KOVHostJsonOutput& w) { w.Number(c.in); });
    EXPECT_EQ(text, c.out);
    if (std::isfinite(c.in)) {
      double back = 0;
      std::from_chars(text.data(), text.data() + text.size(), back);
      // -0.0 == 0.0 is true, so the sign is compared apart from the value.
      EXPECT_EQ(std::signbit(back), std::signbit(c.in));
      EXPECT_EQ(back, c.in);
    }
  }
  // The magnitude of LLONG_MIN is one more than LLONG_MAX, so it cannot be negated as a long long.
  // The next check uses 2^53 + 1 again: keeping its last digit shows that Integer does not go
  // through a double.
  EXPECT_EQ(Text([](KOVHostJsonOutput& w) { w.Integer(LLONG_MIN); }), "-9223372036854775808");
  EXPECT_EQ(Text([](KOVHostJsonOutput& w) { w.Integer(9007199254740993LL); }), "9007199254740993");
  EXPECT_EQ(Text([](KOVHostJsonOutput& w) { w.Unsigned(ULLONG_MAX); }), "18446744073709551615");
}

TEST(HostJsonOutput, RealsOfTheRecordAreRoundedWithoutANegativeZero) {
  struct Case {
    double in, out;
  };
  // The pairs fit rounding to nine decimals: -2.0000000006 goes to -2.000000001, 2.0000000004 to 2
  // and 1e-300 to 0.
  const Case cases[] = {{-0.0, 0.0},         {-1e-10, 0.0},       {1e-300, 0.0},
                        {0.1 + 0.2, 0.3},    {2.0000000004, 2.0}, {-2.0000000006, -2.000000001},
                        {123456.5, 123456.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(KOVHostJsonWriter::Rounded(c.in), c.out);
    // The equality above accepts -0.0 where 0.0 is expected, so the sign of a zero result is
    // checked here.
    EXPECT_FALSE(std::signbit(KOVHostJsonWriter::Rounded(c.in)) && c.out == 0.0);
  }
  EXPECT_TRUE(std::isnan(KOVHostJsonWriter::Rounded(std::nan(""))));
}

TEST(HostJsonOutput, ValuesAreSeparatedByCommasAtEveryDepth) {
  // The calls pass no commas or colons, so the output has to keep track of them at each open
  // level: no comma before a first value or between a key and its value, but one after the closed
  // {} before the next item. The key with a line feed shows that keys are escaped too.
  const std::string text = Text([](KOVHostJsonOutput& w) {
    w.BeginObject();
    w.Key("a");
    w.BeginArray();
    w.Integer(1);
    w.Bool(false);
    w.BeginObject();
    w.EndObject();
    w.BeginArray();
    w.EndArray();
    w.EndArray();
    w.Key("b");
    w.Null();
    w.Key("c\n");
    w.String("d");
    w.EndObject();
  });
  EXPECT_EQ(text, "{\"a\":[1,false,{},[]],\"b\":null,\"c\\n\":\"d\"}");
}

TEST(HostJsonOutput, AFileThatCannotBeWrittenIsReportedWithTheSystemsReason) {
  KOVHostRecord record;
  record.input = "part.stp";
  std::string reason;
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "ravelin-no-such-dir" / "r.json";
  ASSERT_FALSE(std::filesystem::exists(missing.parent_path()));
  EXPECT_FALSE(KOVHostJsonWriter::WriteFile(record, missing.string(), reason));
  EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;
  // /dev/full can be opened but refuses writes with a full-disk error, so this half covers a
  // failure after a successful open. The skip leaves the test only once the missing folder has
  // been checked.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  reason.clear();
  EXPECT_FALSE(KOVHostJsonWriter::WriteFile(record, "/dev/full", reason));
  EXPECT_NE(reason.find("cannot write /dev/full (No space left on device)"), std::string::npos) << reason;
}

// The record written as the host walks (each element and edge let go once written) is the record held whole, and
// the summary made from its digest the summary of the whole.
TEST(HostJsonOutput, TheRecordWrittenAsTheHostWalksIsTheRecordHeld) {
  struct Case {
    const char* path;
    bool properties;
  };
  const Case cases[] = {
      {RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp", false},
      {RAVELIN_FIXTURES "/host/bracket-assembly.golden.json", false},  // not STEP: no record at all
      {RAVELIN_FIXTURES "/host/part-with-topology-items.stp", false},  // an edge and a vertex after the face
      {RAVELIN_FIXTURES "/host/part-with-attributes.stp", false},
      {RAVELIN_FIXTURES "/host/assembly-parts-with-curves.stp", false},
      {RAVELIN_FIXTURES "/host/tessellated-boxes.stp", true},
      {RAVELIN_FIXTURES "/host/gvp-cube-mm-agree.stp", true},
  };
  const std::filesystem::path dir = MakeTempDir("ravelin-json-stream");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    KOVHostImport::Request request;
    request.path = c.path;
    request.properties = c.properties;
    // No recordPath is set yet, so this run returns the whole record in memory. The same request
    // then gets its output settings and runs again, which keeps the input and the properties equal
    // for both.
    const KOVHostImport::Outcome held = KOVHostImport::Run(request);
    request.recordPath = (dir / "record.json").string();
    request.laterOutputs = {{"the record", request.recordPath}};
    const KOVHostImport::Outcome written = KOVHostImport::Run(request);
    EXPECT_EQ(written.exitCode, held.exitCode);
    EXPECT_EQ(written.recordError, "");
    // Either both runs have a record or neither has, so testing held.record is enough before both
    // are dereferenced below.
    ASSERT_EQ(written.record != nullptr, held.record != nullptr);
    if (!held.record) {
      EXPECT_FALSE(std::filesystem::exists(request.recordPath));
      continue;
    }
    std::ifstream in(request.recordPath);
    const nlohmann::json record = nlohmann::json::parse(in);
    // Parsed values are compared, so key order and spacing in the two texts do not count.
    EXPECT_EQ(record, nlohmann::json::parse(KOVHostJsonWriter::ToText(*held.record)));
    EXPECT_EQ(KOVHostSummary::ToText(*written.record), KOVHostSummary::ToText(*held.record));
    // Without this, one case's record would still be there for the next: the second row, which
    // must leave no file, would find the first row's.
    std::filesystem::remove(request.recordPath);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
