// Alternates and substitutions of an AP242 XML file through the stand-in host: the record, its JSON, the summary and
// the messages, with and without the switch that enables them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostSummary.h"
#include "KOVStepOptions.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class HostAlternates : public ::testing::Test {
 protected:
  void SetUp() override { KOVHostImport::ResetSwitches(); }
  void TearDown() override {
    KOVHostImport::ResetSwitches();
    KOVStepOptions::DeleteCurrentOptions();
    ::unsetenv("STEPPDM_Alternate");
  }

  // The record of the fixture's import as JSON (every root listed), the summary beside it.
  static json Import(bool alternates, std::string& summary) {
    if (alternates) ::setenv("STEPPDM_Alternate", "1", 1);
    else ::unsetenv("STEPPDM_Alternate");
    KOVHostImport::Request request;
    request.path = (fs::path(RAVELIN_FIXTURES) / "xml" / "alternates" / "alternates.stpx").string();
    request.options = {{"MultiRoot", "True"}};
    KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.reason;
    if (!outcome.record) return json();
    summary = KOVHostSummary::ToText(*outcome.record);
    return json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  }
};

}  // namespace

TEST_F(HostAlternates, AlternatesAndSubstitutionsAreRecordedOnlyWithTheSwitch) {
  std::string summary;
  const json off = Import(false, summary);
  EXPECT_FALSE(off["document"].contains("alternates"));
  for (const auto& rep : off["document"]["representations"]) EXPECT_NE(rep["name"], "AlternateProductRepresentation");
  EXPECT_EQ(off["counts"]["alternates"], 0);
  EXPECT_EQ(summary.find("Alternates:"), std::string::npos);

  const json on = Import(true, summary);
  EXPECT_EQ(on["counts"]["alternates"], 7);
  EXPECT_EQ(on["counts"]["substitutions"], 3);
  const json& sets = on["document"]["alternates"];
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]["base_version"], "1");
  ASSERT_EQ(sets[0]["alternates"].size(), 7u);
  EXPECT_EQ(sets[0]["alternates"][3], (json{{"product", on["roots"][1]}, {"version", "3"}}));
  const json& substitution = sets[0]["alternates"][4];
  EXPECT_EQ(substitution["version"], "1");
  EXPECT_EQ(substitution["replaces"]["occurrence"], "A1-1");
  EXPECT_EQ(on["products"][substitution["replaces"]["assembly"].get<std::string>()]["name"], "Assembly");
  EXPECT_EQ(sets[1]["base_version"], "2");
  EXPECT_NE(summary.find("Alternates: 7 alternates, 3 substitutions; Bolt A 1 -> Bolt B 1, Bolt B 2, Bolt B 3, Bolt "
                         "B 3, Bolt B 1 at A1-1 in Assembly, Bolt B 3 at A1-1 in Second assembly, Bolt B 3 at A1-2 in "
                         "Second assembly; Bolt A 2 -> Bolt B 1, Bolt B 2, Bolt B 3\n"),
            std::string::npos)
      << summary;

  // The specified reference is no root (the host files the versions of one part under one key: the roots are
  // counted here, the XML tests name them).
  EXPECT_EQ(off["roots"].size(), 5u);
  EXPECT_EQ(on["roots"].size(), 4u);

  // The messages of the relationships, with their parameters and levels.
  int read = 0, degenerate = 0;
  for (const auto& m : on["messages"]) {
    if (m["key"] == "KOVStepMsg.Imp.ReadObject") {
      ++read;
      EXPECT_EQ(m["severity"], "information");
    }
    if (m["key"] == "KOVStepMsg.Imp.DegeneratedObject") {
      ++degenerate;
      EXPECT_EQ(m["severity"], "warning");
    }
    EXPECT_NE(m["key"], "KOVStepMsg.Imp.InvalidObject");
  }
  EXPECT_EQ(read, 10);
  EXPECT_EQ(degenerate, 2);
  EXPECT_NE(summary.find("warning: AlternatePartRelationship r1 is read as several AlternatePartVersionRelationship."),
            std::string::npos);
}
