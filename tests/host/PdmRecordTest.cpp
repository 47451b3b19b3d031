// PDM information of an AP242 XML file through the stand-in host: the record, its JSON and the summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostSummary.h"
#include "KOVStepOptions.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs an import and checks its outcome twice: as JSON parsed back from the writer's text,
// compared value by value, and as summary text searched for fragments. Two of the tests go through
// Import, which sets the environment and the request, and then pick a product out of the record by
// its name; the third builds its own request for a Part 21 file. Switches, step options and the
// environment variable outlive a single import, so the fixture resets the switches before a test
// and clears all three after it.
class HostPdm : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVHostImport::ResetSwitches();
    _dir = MakeTempDir("ravelin-hostpdm");
    // The directory already exists, so the recursive copy puts the contents of xml/pdm straight
    // into it, and pdm.stpx ends up directly under _dir where Import looks for it.
    fs::copy(fs::path(RAVELIN_FIXTURES) / "xml" / "pdm", _dir, fs::copy_options::recursive);
  }
  void TearDown() override {
    KOVHostImport::ResetSwitches();
    KOVStepOptions::DeleteCurrentOptions();
    ::unsetenv("STEPPDM_Configuration");
    // With an error code, remove_all reports a failed removal there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }

  // The record of the fixture's import as JSON, with configurations on or off; the summary beside it.
  json Import(bool configurations, std::string* summary = nullptr) {
    // Both branches set the state explicitly, so a value inherited from the shell or left by an
    // earlier import cannot decide the result. This has to happen before Run.
    if (configurations)
      ::setenv("STEPPDM_Configuration", "1", 1);
    else
      ::unsetenv("STEPPDM_Configuration");
    KOVHostImport::Request request;
    request.path = (_dir / "pdm.stpx").string();
    request.switches = {{"AssemblyProperties", "1"}};
    KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
    // An EXPECT and not an ASSERT, because the fatal form can only be used in functions returning
    // void. Without a record the caller gets a null json and its summary string stays untouched.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.reason;
    if (!outcome.record) return json();
    if (summary) *summary = KOVHostSummary::ToText(*outcome.record);
    return json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  }

  // Products are keyed by something other than their name, so this scans them and returns the
  // first match. The result refers into the record, which must therefore outlive it.
  static const json& ProductNamed(const json& record, const std::string& name) {
    // Static, so that the reference returned after a failed search does not dangle.
    static const json none;
    for (const auto& [key, product] : record["products"].items())
      if (product["name"] == name) return product;
    ADD_FAILURE() << "no product " << name;
    return none;
  }

  fs::path _dir;
};

// A braced list of two-element lists that each start with a string becomes a JSON object, here
// {"name": ..., "value": ...}.
json Pair(const char* name, const char* value) { return {{"name", name}, {"value", value}}; }

}  // namespace

TEST_F(HostPdm, ProductsInstancesAndDocumentsCarryTheirPdmInformation) {
  std::string summary;
  const json record = Import(true, &summary);
  const json& assembly = ProductNamed(record, "Bracket assembly");
  const json& life = assembly["life_cycle"];
  EXPECT_EQ(life["version_id"], "AB");
  // The rank reads the letters as a number in base 26 with A as 1: AB gives 1 * 26 + 2 = 28.
  EXPECT_EQ(life["version_rank"], 28);
  EXPECT_EQ(life["creation_date"], "2024-05-01T13:45:00");
  EXPECT_EQ(life["modification_date"], "2024-06-02T08:00:00");
  EXPECT_EQ(life["approval_status"], "RELEASED");
  EXPECT_EQ(life["product_identifiers"][1],
            (json{{"value", "SUP-77"}, {"role", "supplier part number"}, {"context", "ACME"}}));
  EXPECT_EQ(life["attributes"], json::array({Pair("ImportMode", "full")}));
  // JSON arrays compare element by element, so the order of role, person, organization and project
  // is checked too.
  EXPECT_EQ(assembly["owner"], json::array({Pair("Role", "designer"), Pair("Person", "Doe"),
                                             Pair("Organization", "ACME"), Pair("Project", "Apollo")}));
  EXPECT_EQ(assembly["plm_type"], "welded assembly");
  EXPECT_EQ(assembly["plm_attributes"], json::array({{{"name", "Maturity"}, {"value", "Draft"}, {"type", "string"}}}));
  // Typed properties with their units, and the named groups beside them.
  ASSERT_EQ(assembly["user_properties"].size(), 10u);
  EXPECT_EQ(assembly["user_properties"][3], (json{{"name", "Length"}, {"value", "0.0254"}, {"type", "length"},
                                                  {"value_with_unit", ""}, {"unit", "metre"}}));
  EXPECT_EQ(assembly["user_properties"][7], (json{{"name", "Reach"}, {"value", "3"}, {"type", "foot"},
                                                  {"value_with_unit", "3 foot"}, {"unit", "foot"}}));
  ASSERT_EQ(assembly["extensions"].size(), 2u);
  EXPECT_EQ(assembly["extensions"][0]["name"], "Group A");
  EXPECT_EQ(assembly["extensions"][0]["properties"][0]["type"], "boolean");
  // The centroid stated in metres in a metre view arrives in millimetres.
  EXPECT_EQ(assembly["assembly_validation_properties"],
            (json{{"children", 2}, {"notional_solids_centroid", {100.0, 200.0, 300.0}}}));

  const json& left = assembly["instances"][0];
  EXPECT_EQ(left["owner"], json::array({Pair("Role", "checker"), Pair("Person", "jsmith"), Pair("Organization", "ACME")}));
  EXPECT_EQ(left["user_properties"][0]["name"], "torque");
  ASSERT_EQ(left["effectivities"].size(), 3u);
  // A serial range without an upper bound has an empty end; the summary prints this one as "serial
  // 100..".
  EXPECT_EQ(left["effectivities"][0], (json{{"kind", "serial"}, {"indication", 1}, {"context", "line 1"},
                                            {"start", "100"}, {"end", ""}}));
  EXPECT_EQ(left["effectivities"][1]["kind"], "dates");
  EXPECT_EQ(left["effectivities"][1]["end"], "");
  const json& condition = left["effectivities"][2];
  // The summary line below shows what the operators mean: 2 is printed as AND, and the 3 nested
  // under the third parameter as OR, inside a NOT.
  EXPECT_EQ(condition["operator"], 2);
  ASSERT_EQ(condition["parameters"].size(), 3u);
  EXPECT_EQ(condition["parameters"][0]["variability"],
            (json{{"mode", 1}, {"variants", {"LHD"}}, {"category", "steering"}}));
  EXPECT_EQ(condition["parameters"][2]["parameters"][0]["operator"], 3);
  // With configurations on, an instance that has no effectivity still carries an empty array. The
  // key is missing only when they are off, as the next test checks.
  EXPECT_EQ(assembly["instances"][1]["effectivities"], json::array());
  EXPECT_FALSE(assembly["instances"][1].contains("owner"));

  // The described document answers from the file that describes it, its own file's header behind.
  const json& document = ProductNamed(record, "Bolt")["document"];
  EXPECT_EQ(document["header"]["FileName"], "bolt.stp");
  EXPECT_EQ(document["header"]["PartNumber"], "BOLT-DOC");
  EXPECT_EQ(document["header"]["Revision"], "C.2");
  EXPECT_EQ(document["header"]["SourceSystem"], "Test CAD 1");
  EXPECT_EQ(document["document_type"], 0);
  EXPECT_EQ(document["user_attributes"], json::array({Pair("Format", "AP214")}));
  EXPECT_EQ(document["owner"].back(), Pair("Project", "Hermes"));
  EXPECT_EQ(document["life_cycle"]["approval_status"], "IN_WORK");
  EXPECT_EQ(document["life_cycle"]["version_rank"], 3);

  // Dates that are none are reported with their text.
  int dates = 0;
  for (const auto& m : record["messages"])
    if (m["text"].get<std::string>().find("ISO 8601") != std::string::npos) ++dates;
  EXPECT_EQ(dates, 2);

  // Each fragment is searched for on its own, so their order in the summary is not checked.
  // Neighbouring literals without a comma between them join into one fragment, as in the BOLT.1
  // line.
  for (const char* line :
       {"PDM:\n", "  Bracket assembly: number P1, SUP-77; version AB (rank 28); created 2024-05-01T13:45:00; ",
        "approval RELEASED; type welded assembly; owner designer Doe (ACME); project Apollo; ",
        "validation 2 children, centroid (100, 200, 300)\n",
        "    BOLT.1: owner checker jsmith (ACME); 2 user-defined properties; effective serial 100.., "
        "dates 2024-01-01T00:00:00.., AND(variant LHD, variant V8, NOT(OR(variant V8)))\n",
        "    document: Description bolt geometry, FileName bolt.stp, PartNumber BOLT-DOC, Revision C.2, "})
    EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
}

TEST_F(HostPdm, WithoutConfigurationsNoEffectivityIsGiven) {
  std::string summary;
  const json record = Import(false, &summary);
  const json& assembly = ProductNamed(record, "Bracket assembly");
  // The key itself must be absent; an empty array would fail here.
  for (const auto& instance : assembly["instances"]) EXPECT_FALSE(instance.contains("effectivities"));
  EXPECT_EQ(summary.find("effective"), std::string::npos) << summary;
  // The rest of the PDM information does not depend on it.
  EXPECT_EQ(assembly["life_cycle"]["version_id"], "AB");
}

TEST_F(HostPdm, APart21FileKeepsItsRecordAndPrintsItsHeader) {
  KOVHostImport::Request request;
  // Read from the source tree, not from the temporary copy, and run without the AssemblyProperties
  // switch that Import sets. The literals join at compile time, so the macro must expand to a
  // string literal.
  request.path = RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp";
  KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
  ASSERT_TRUE(outcome.record);
  const json record = json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  // The golden record of this file holds the rest; nothing PDM is added to it but the plate's material.
  for (const auto& [key, product] : record["products"].items()) {
    EXPECT_FALSE(product.contains("life_cycle")) << key;
    for (const auto& instance : product["instances"]) EXPECT_FALSE(instance.contains("effectivities")) << key;
  }
  const std::string summary = KOVHostSummary::ToText(*outcome.record);
  EXPECT_NE(summary.find("Header: SourceSystem Ravelin examples\n"), std::string::npos) << summary;
  // The fragment runs from the PDM heading to the Validation heading, so it also proves that the
  // plate's line is the only one in that section.
  EXPECT_NE(summary.find("PDM:\n  PLATE: 1 user-defined property\nValidation:"), std::string::npos) << summary;
}
