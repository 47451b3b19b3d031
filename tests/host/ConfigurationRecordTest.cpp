// Configurations and advanced filters of an AP242 XML file through the stand-in host: the record, its JSON and
// the summary, with and without the switches that enable them.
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

// Imports one XML fixture under three settings of two environment switches and compares the JSON
// record and the summary text with what each setting should give. Import sets the environment
// first, runs the import in this process, then renders the record both ways. Environment and
// import switches belong to the whole process, so the fixture resets them around each test. The
// expectations show the model being recorded under all three settings, while the filters depend on
// one switch and their criteria on both.
class HostConfiguration : public ::testing::Test {
 protected:
  void SetUp() override { KOVHostImport::ResetSwitches(); }
  void TearDown() override {
    KOVHostImport::ResetSwitches();
    KOVStepOptions::DeleteCurrentOptions();
    ::unsetenv("STEPPDM_Configuration");
    ::unsetenv("STEPPDM_AdvancedFilter_Definition");
  }

  static void Set(const char* name, bool on) {
    // Off is expressed by removing the variable rather than by setting it to "0".
    if (on) ::setenv(name, "1", 1);
    else ::unsetenv(name);
  }

  // The record of the fixture's import as JSON, the summary beside it.
  static json Import(bool configurations, bool filters, std::string& summary) {
    Set("STEPPDM_Configuration", configurations);
    Set("STEPPDM_AdvancedFilter_Definition", filters);
    KOVHostImport::Request request;
    request.path = (fs::path(RAVELIN_FIXTURES) / "xml" / "config" / "config_filter.stpx").string();
    KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.reason;
    // Without a record the result is a null JSON value and summary stays as the caller passed it.
    if (!outcome.record) return json();
    summary = KOVHostSummary::ToText(*outcome.record);
    // The text is parsed back, so the tests check what the writer puts out and not the record in
    // memory.
    return json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  }
};

// Keeps the order of the document, so comparing with an array checks both which representations
// are present and their sequence.
json Names(const json& document) {
  json names = json::array();
  for (const auto& rep : document["representations"])
    if (rep["present"] == true) names.push_back(rep["name"]);
  return names;
}

}  // namespace

TEST_F(HostConfiguration, TheModelAndTheFiltersAreRecordedUnderTheirSwitches) {
  const struct {
    bool configurations, filters;
    std::vector<size_t> criteria;  // per filter; no filters key when the switch is off
    // Null means that the summary line must end after the variants.
    const char* filterText;
  } cases[] = {
      {true,
       true,
       {2, 1},
       "2 filters: CFG-DIESEL (AND(variant S1, variant LHD), serial 100..), "
       "CFG-PETROL (dates 2024-01-01T00:00:00..2024-12-31T23:59:59)"},
      {false, true, {0, 0}, "2 filters: CFG-DIESEL, CFG-PETROL"},
      {true, false, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.configurations ? "configurations " : "") + (c.filters ? "filters" : ""));
    std::string summary;
    const json record = Import(c.configurations, c.filters, summary);
    const json& document = record["document"];
    // These two counts hold for all three cases, including the one with the configuration switch
    // off.
    EXPECT_EQ(record["counts"]["configurations"], 1);
    EXPECT_EQ(record["counts"]["variants"], 3);
    EXPECT_EQ(Names(document), c.filters ? json({"ProductStructureRepresentation", "ConfigurationRepresentation",
                                                 "AdvFilterRepresentation"})
                                         : json({"ProductStructureRepresentation", "ConfigurationRepresentation"}));
    const json& model = document["configuration"]["model"];
    EXPECT_EQ(model["id"], "CAR");
    EXPECT_EQ(model["name"], "Car");
    // The sizes are asserted before indexing, so a shorter array ends the test instead of being
    // read past its end.
    ASSERT_EQ(model["versions"].size(), 2u);
    const json& version = model["versions"][0];
    EXPECT_EQ(version["life_cycle"]["version_rank"], 2);
    ASSERT_EQ(version["variant_classes"].size(), 3u);
    const json& engine = version["variant_classes"][0];
    EXPECT_EQ(engine["optional"], 1);
    EXPECT_EQ(engine["exclusive"], false);
    EXPECT_EQ(engine["creation_date"], "2024-03-01T09:00:00");
    EXPECT_EQ(engine["owner"][1], (json{{"name", "PERSON"}, {"value", "Smith"}}));
    EXPECT_EQ(engine["variants"][1]["relationship"], "S2_Rel");
    EXPECT_EQ(engine["variants"][1]["name"], "Petrol");
    // An identifier that is absent is null, whereas the second version's id below is an empty
    // string; the record keeps the two apart.
    EXPECT_EQ(version["variant_classes"][2]["identifier"], nullptr);
    EXPECT_EQ(model["versions"][1]["version_id"], "");

    std::string line = "Configurations: model CAR (Car), 2 versions, 3 variant classes, 3 variants";
    if (c.filterText) line += std::string("; ") + c.filterText;
    // The newline is part of the search. With filters off it proves that nothing follows "3
    // variants"; with them on, that nothing follows the last filter.
    EXPECT_NE(summary.find(line + "\n"), std::string::npos) << summary;
    if (!c.filters) {
      EXPECT_FALSE(document.contains("filters"));
      continue;
    }
    ASSERT_EQ(document["filters"].size(), c.criteria.size());
    for (size_t i = 0; i < c.criteria.size(); ++i) {
      // The braces build an array of one element, so each filter must apply to the first root and
      // to nothing else.
      EXPECT_EQ(document["filters"][i]["products"], json({record["roots"][0]}));
      // With configurations off the two filters keep their names but have no criteria: {0, 0}
      // against {2, 1}.
      EXPECT_EQ(document["filters"][i]["criteria"].size(), c.criteria[i]);
    }
    // The first filter has criteria to index only when the configuration switch is on.
    if (c.configurations) {
      EXPECT_EQ(document["filters"][0]["criteria"][0]["parameters"][1]["variability"],
                (json{{"mode", 1}, {"variants", {"LHD"}}, {"category", "STEERING"}}));
    }
  }
}
