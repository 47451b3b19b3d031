// The stand-in host's walk of semantic PMI: the command line imports an AP242 XML file with its annotation set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs the import program through the shell on an XML fixture with semantic PMI, once with the
// enabling environment variable and once without, and checks the summary and the JSON record.
// Import builds the command, captures the output in a temporary folder and returns status, summary
// and parsed record together. The tests are compiled only when the build names the program.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

#ifdef RAVELIN_IMPORT_EXE
// The fixture imported by the program with the semantic PMI switch set or not; the summary and the record.
struct ImportRun {
  // The raw value from std::system; 0 means that the program ran and exited with 0.
  int status = -1;
  std::string summary;
  nlohmann::json record;
};

ImportRun Import(const fs::path& dir, bool withPMI) {
  const fs::path json = dir / "record.json";
  const std::string fixture = std::string(RAVELIN_FIXTURES) + "/xml/pmi/pmi_semantic.stpx";
  // The assignment stands before the program name, so it applies to this one command and not to
  // the test process. The single quotes keep blanks in the paths from splitting them.
  std::string cmd = std::string(withPMI ? "KOVDXSTEPXML_AssemblyPMI=1 " : "") + "'" RAVELIN_IMPORT_EXE "' '" + fixture +
                    "' --json '" + json.string() + "' > '" + (dir / "out").string() + "' 2>&1 < /dev/null";
  ImportRun run;
  run.status = std::system(cmd.c_str());
  run.summary = ReadAll(dir / "out");
  // With exceptions off, text that is no JSON, such as that of a record not written, gives a
  // discarded value, which the is_object check catches.
  run.record = nlohmann::json::parse(ReadAll(json), nullptr, false);
  return run;
}

TEST(HostSemanticPMI, TheAnnotationSetIsRecordedCountedAndSummed) {
  const fs::path dir = MakeTempDir("ravelin-host-pmi");
  ASSERT_FALSE(dir.empty());
  ImportRun run = Import(dir, true);
  EXPECT_EQ(run.status, 0) << run.summary;
  EXPECT_NE(run.summary.find("Semantic PMI: 1 annotation set, 5 dimensions, 15 tolerances, 3 datums, 1 datum "
                             "system, 20 shape aspects"),
            std::string::npos)
      << run.summary;
  ASSERT_TRUE(run.record.is_object());
  const nlohmann::json& counts = run.record["counts"];
  const std::map<std::string, int> expected = {{"annotation_sets", 1}, {"dimensions", 5},    {"tolerances", 15},
                                               {"datums", 3},          {"datum_systems", 1}, {"shape_aspects", 20}};
  // The same six totals as in the summary line, read from the record, so the two outputs are held
  // to each other.
  for (const auto& [key, n] : expected) EXPECT_EQ(counts[key], n) << key;

  nlohmann::json set;
  // set stays null when no representation has this name, and the assertion after the loop then
  // ends the test.
  for (const auto& rep : run.record["document"]["representations"])
    if (rep["name"] == "AnnotationSetRepresentation") set = rep["annotation_set"];
  ASSERT_TRUE(set.is_object());
  // The values with their units as the host receives them, by name or kind.
  std::map<std::string, nlohmann::json> byName;
  for (const auto& item : set["items"])
    byName[item["name"].get<std::string>() + "/" + item["kind"].get<std::string>()] = item;
  const nlohmann::json& diameter = byName["D1/dimension"];
  // Looking up a missing key adds a null value to the map, so this check is what notices an absent
  // dimension.
  ASSERT_TRUE(diameter.is_object());
  EXPECT_EQ(diameter["values"][0]["value"]["value"], 25.4);
  EXPECT_EQ(diameter["values"][0]["value"]["unit"], "millimetre");
  EXPECT_EQ(diameter["values"][0]["value"]["decimals"], 2);
  EXPECT_EQ(diameter["values"][0]["qualifiers"], nlohmann::json::array({"TheoreticalExact", "Auxiliary"}));
  const nlohmann::json& text = byName["/text"];
  EXPECT_EQ(text["text"], "DEBURR\nALL EDGES");
  int withZones = 0;
  // Counts tolerances whose first element has at least one zone: 2 of the 15.
  for (const auto& item : set["items"])
    if (item["kind"] == "tolerance" && !item["elements"][0]["zones"].empty()) ++withZones;
  EXPECT_EQ(withZones, 2);
  EXPECT_EQ(set["feature_shape_aspects"].size(), 2u);
  EXPECT_EQ(set["derived_shape_aspects"].size(), 16u);
  fs::remove_all(dir);
}

TEST(HostSemanticPMI, WithoutTheSwitchTheFileHasNoAnnotationSet) {
  const fs::path dir = MakeTempDir("ravelin-host-pmi");
  ASSERT_FALSE(dir.empty());
  ImportRun run = Import(dir, false);
  EXPECT_EQ(run.status, 0) << run.summary;
  EXPECT_EQ(run.summary.find("Semantic PMI:"), std::string::npos);
  // The count must be present as 0; a missing key would read as null and not compare equal.
  EXPECT_EQ(run.record["counts"]["annotation_sets"], 0);
  fs::remove_all(dir);
}
#endif

}  // namespace
