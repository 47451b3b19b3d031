// Damaged Part 21 files: the reader's faults reach the user as one warning per kind, and what parsed is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DocumentHarness.h"

namespace {
namespace fs = std::filesystem;

// A part whose product is named on line 15 and whose shape is on line 20; no fault.
const std::string kHeader =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('damaged files'),'2;1');\n"
    "FILE_NAME('part.stp','2026-01-01T00:00:00',('a'),('o'),'p','Test CAD','');\n"
    "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\n";
const std::string kData =
    "DATA;\n"
    "#1=APPLICATION_CONTEXT('automotive design');\n"
    "#2=PRODUCT_CONTEXT('',#1,'mechanical');\n"
    "#3=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
    "#10=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
    "#11=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));\n"
    "#14=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNIT_ASSIGNED_CONTEXT((#10,#11))REPRESENTATION_CONTEXT('mm',''));\n"
    "#15=CARTESIAN_POINT('',(0.,0.,0.));\n"
    "#100=PRODUCT('Bracket','Bracket name','',(#2));\n"
    "#101=PRODUCT_DEFINITION_FORMATION('v1','',#100);\n"
    "#102=PRODUCT_DEFINITION('design','',#101,#3);\n"
    "#103=PRODUCT_DEFINITION_SHAPE('','',#102);\n"
    "#104=SHAPE_DEFINITION_REPRESENTATION(#103,#105);\n"
    "#105=SHAPE_REPRESENTATION('Bracket',(#15),#14);\n"
    "ENDSEC;\n";
const std::string kEnd = "END-ISO-10303-21;\n";
// These strings are initialised in the order written, and the table below is built from them, so
// they must stay above it.
const std::string kWhole = kHeader + kData + kEnd;

// Only the first match is replaced, which is why the missing ENDSEC case edits kData alone: in the
// whole text the first ENDSEC closes the header. When nothing matches, the check fails and the
// text comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}
// The text up to (without) the first occurrence of `what`, and `more` after it.
std::string CutBefore(const std::string& what, const std::string& more = "") {
  // If nothing is found, the position is npos and the whole text would be kept; the check below
  // makes that visible.
  const size_t at = kWhole.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return kWhole.substr(0, at) + more;
}

// Count, line and column stay as text because the message parameters they are compared with are
// text.
struct Warning {
  std::string key;  // after "KOVStepMsg.Imp.Read."
  std::string count, line, column;
};

struct DamagedCase {
  const char* name;
  std::string text;
  std::vector<Warning> warnings;  // the reader's warnings, in order
  bool read;                      // false: nothing could be read, the open fails with an error
  const char* product;            // the product kept, "" when none
};

const DamagedCase kDamaged[] = {
    {"sound", kWhole, {}, true, "Bracket"},
    {"truncated in a string", CutBefore("Bracket name"),
     {{"UnterminatedString", "1", "15", "24"}, {"UnclosedData", "1", "15", "25"}}, true, ""},
    {"truncated in a list", CutBefore("#11))"),
     {{"TruncatedFile", "1", "13", "1"}, {"UnclosedData", "1", "13", "75"}}, true, ""},
    {"truncated after a header", kHeader, {{"MissingData", "1", "7", "1"}}, false, ""},
    {"truncated after DATA", kHeader + "DATA;\n", {{"UnclosedData", "1", "8", "1"}}, false, ""},
    {"a dangling reference", Replace(kWhole, "(#15),#14", "(#15,#999),#14"),
     {{"DanglingReference", "1", "20", "42"}}, true, "Bracket"},
    {"two dangling references", Replace(kWhole, "(#15),#14", "(#998,#15,#999),#14"),
     {{"DanglingReference", "2", "20", "38"}}, true, "Bracket"},
    {"a missing ENDSEC", kHeader + Replace(kData, "ENDSEC;\n", "") + kEnd, {{"UnclosedData", "1", "21", "1"}}, true,
     "Bracket"},
    {"a syntax error", Replace(kWhole, "#15=CARTESIAN_POINT('',(0.,0.,0.));", "#15=CARTESIAN_POINT('',(0.,,0.));"),
     {{"SyntaxError", "1", "14", "28"}, {"DanglingReference", "1", "20", "38"}}, true, "Bracket"},
    {"an apostrophe in the product's name", Replace(kWhole, "'Bracket','Bracket name'", "'Bracket's','Bracket name'"),
     {{"StrayApostrophe", "1", "15", "22"}}, true, "Bracket's"},
    {"nothing but faults", kHeader + "DATA;\n#1=A(,);\n#2=B(;\nENDSEC;\n" + kEnd, {{"SyntaxError", "2", "8", "6"}},
     false, ""},
};

class ReaderFaultsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    _dir = MakeTempDir("ravelin-faults");
    // Stops the test when no directory was made, because an empty path would turn the file names
    // into relative ones.
    ASSERT_FALSE(_dir.empty());
  }
  static std::vector<KOVExchangeErr::Message> Messages() {
    KOVExchangeErr* channel = GetExchangeErr();
    // Without a message channel there are no messages, so a null pointer becomes an empty list.
    return channel ? channel->GetMessages() : std::vector<KOVExchangeErr::Message>{};
  }
  void TearDown() override {
    fs::remove_all(_dir);
    DocumentTest::TearDown();
  }
  std::string Write(const std::string& text) {
    // The counter gives each text its own file, so a case cannot read an earlier one. Binary mode
    // keeps the line ends as written, and the unnamed stream closes the file at the end of its
    // statement, before the path is returned.
    const std::string path = (_dir / ("damaged" + std::to_string(++_count) + ".stp")).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path _dir;
  int _count = 0;
};

TEST_F(ReaderFaultsTest, EachKindOfFaultIsOneWarningWithItsCountLineAndColumn) {
  const std::string prefix = "KOVStepMsg.Imp.Read.";
  for (const DamagedCase& c : kDamaged) {
    SCOPED_TRACE(c.name);
    ResetProcessState();
    HRESULT hr;
    auto document = Open(Write(c.text), hr);
    // Reading nothing gives S_FALSE, which is a success code to the usual HRESULT macros, so the
    // comparison has to be exact.
    EXPECT_EQ(hr, c.read ? S_OK : S_FALSE);
    std::vector<Warning> warnings;
    int errors = 0;
    for (const KOVExchangeErr::Message& m : Messages()) {
      // Other messages may be raised during an open; only those under the reader's prefix are
      // counted here.
      if (m.key.rfind(prefix, 0) != 0) continue;
      EXPECT_EQ(m.catalogue, "KOVStepMsg");
      if (m.key == prefix + "NothingRead") {
        EXPECT_EQ(m.severity, KOVExchangeErr::kError);
        // The error has to arrive before the warnings that explain it, so no warning may have been
        // gathered yet.
        EXPECT_TRUE(warnings.empty()) << "the error comes first";
        ++errors;
        continue;
      }
      EXPECT_EQ(m.severity, KOVExchangeErr::kWarning) << m.key;
      // The first three parameters are the count, the line and the column. The fourth only has to
      // be present and not empty.
      ASSERT_EQ(m.parameters.size(), 4u) << m.key;
      EXPECT_FALSE(m.parameters[3].empty());
      warnings.push_back({m.key.substr(prefix.size()), m.parameters[0], m.parameters[1], m.parameters[2]});
    }
    // The sizes must agree before the loop, which indexes both lists with the same k.
    ASSERT_EQ(warnings.size(), c.warnings.size());
    for (size_t k = 0; k < warnings.size(); ++k) {
      SCOPED_TRACE(c.warnings[k].key);
      EXPECT_EQ(warnings[k].key, c.warnings[k].key);
      EXPECT_EQ(warnings[k].count, c.warnings[k].count);
      EXPECT_EQ(warnings[k].line, c.warnings[k].line);
      EXPECT_EQ(warnings[k].column, c.warnings[k].column);
    }
    EXPECT_EQ(errors, c.read ? 0 : 1);
    KOVStepSdaiLink* link = LinkOf(document);
    // The link exists even when nothing could be read, so callers get an empty structure and not a
    // null pointer.
    ASSERT_NE(link, nullptr);
    // Three outcomes: a named product must come first in the list; a file read without a product
    // must still hold instances; a file that could not be read is checked no further.
    if (*c.product) {
      ASSERT_GE(link->GetProdSize(), 1);
      EXPECT_EQ(link->GetProd(0)->name.str(), c.product);
    } else if (c.read) {
      EXPECT_GT(link->GetSdaiModel()->GetInstanceCount(), 0u) << "what parsed is kept";
    }
  }
}

TEST_F(ReaderFaultsTest, NotesOnTheSchemaStayInTheTrace) {
  // An entity the dictionary lacks is kept with its type name: no fault of the file.
  HRESULT hr;
  // The added instance uses the free number #16 and nothing refers to it, so the unknown type is
  // the only thing that differs from the sound file.
  const std::string text = Replace(kWhole, "#15=CARTESIAN_POINT", "#16=NOT_IN_THE_SCHEMA(1);\n#15=CARTESIAN_POINT");
  auto document = Open(Write(text), hr);
  EXPECT_EQ(hr, S_OK);
  for (const KOVExchangeErr::Message& m : Messages()) {
    EXPECT_EQ(m.key.rfind("KOVStepMsg.Imp.Read.", 0), std::string::npos);
  }
  // The unknown type must still leave its name in the trace, so the test would also fail if the
  // entity were dropped without a word.
  EXPECT_NE(TraceText().find("NOT_IN_THE_SCHEMA"), std::string::npos);
}
}  // namespace
