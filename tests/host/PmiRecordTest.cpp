// PMI through the stand-in host: the walk of fixture F5 into the record, its JSON and the summary, and the
// annotations of the NIST models.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostRecord.h"
#include "KOVHostSummary.h"
#include "KOVStepOptions.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class HostPmi : public ::testing::Test {
 protected:
  void SetUp() override { KOVHostImport::ResetSwitches(); }
  void TearDown() override {
    KOVHostImport::ResetSwitches();
    KOVStepOptions::DeleteCurrentOptions();
  }

  static json Import(const std::string& path, const std::vector<std::pair<std::string, std::string>>& switches,
                     std::string* summary = nullptr) {
    KOVHostImport::Request request;
    request.path = path;
    request.switches = switches;
    KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.reason;
    if (!outcome.record) return json();
    if (summary) *summary = KOVHostSummary::ToText(*outcome.record);
    return json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  }

  // The annotations of the first document that presented some: the top one, then the products' in key order.
  static json Annotations(const json& record) {
    auto of = [](const json& document) {
      if (document.is_object())
        for (const json& r : document["representations"])
          if (r.contains("pmi")) return r["pmi"];
      return json();
    };
    if (json found = of(record["document"]); !found.is_null()) return found;
    for (const auto& [key, product] : record["products"].items())
      if (json found = of(product["document"]); !found.is_null()) return found;
    return json::array();
  }
};

}  // namespace

TEST_F(HostPmi, FixtureF5IsWalkedIntoTheRecord) {
  std::string summary;
  const json record = Import(RAVELIN_FIXTURES "/documents/pmi_f5.stp", {{"Annotations", "1"}}, &summary);
  EXPECT_EQ(record["counts"]["pmi"], 4);
  EXPECT_EQ(record["counts"]["pmi_views"], 1);
  EXPECT_EQ(record["counts"]["saved_views"], 1);
  const json pmi = Annotations(record);
  ASSERT_EQ(pmi.size(), 6u) << pmi.dump(1);

  const json& flatness = pmi[0];
  EXPECT_EQ(flatness["label"], "#510");
  EXPECT_EQ(flatness["subtype"], "VURN_PVN_SUBTYPE_Flatness");
  EXPECT_EQ(flatness["links"], json({32}));
  EXPECT_EQ(flatness["view"], 5);
  EXPECT_EQ(flatness["semantic_links"], json({"#570"}));
  ASSERT_EQ(flatness["elements"].size(), 3u);
  EXPECT_EQ(flatness["elements"][0]["points"], json({0, 0, 10, 0}));
  EXPECT_EQ(flatness["elements"][1]["points"], json({10, 0, 0, 10, 10, 10}));
  EXPECT_EQ(flatness["elements"][2]["usage"], 1);
  EXPECT_EQ(flatness["elements"][2]["loops"], json({4}));
  for (const json& e : flatness["elements"]) {
    EXPECT_EQ(e["colour"], json({0, 0, 255, 255}));
    EXPECT_EQ(e["pattern"], 0x7777);
    EXPECT_EQ(e["line_type"], 4);
    EXPECT_EQ(e["width"], 0.35);
  }

  const json& target = pmi[1];
  EXPECT_EQ(target["colour"], json({255, 255, 255, 255}));
  EXPECT_EQ(target["visible"], 0);
  EXPECT_EQ(target["links"], json({36, 35}));
  EXPECT_EQ(target["links_result"], "S_FALSE");

  const json& datum = pmi[3];
  EXPECT_EQ(datum["associated"], json({2}));
  EXPECT_EQ(datum["elements"][0]["points"], json({20, 0, 25, 0, 25, 5}));
  ASSERT_EQ(datum["leaders"].size(), 1u);
  EXPECT_EQ(datum["leaders"][0]["kind"], 4);
  EXPECT_EQ(datum["leaders"][0]["elements"][0]["points"], json({0, 0, 5, 0}));

  EXPECT_EQ(pmi[4]["type"], "VURN_PVN_View");
  EXPECT_EQ(pmi[4]["associated"], json({1, 4, 2, 3}));
  const json& saved = pmi[5];
  EXPECT_EQ(saved["label"], "#600");
  EXPECT_EQ(saved["links_result"], "S_OK");
  EXPECT_EQ(saved["links"], json({35, 36}));
  EXPECT_EQ(saved["associated"], json({1, 3}));
  ASSERT_TRUE(saved.contains("camera"));
  EXPECT_EQ(saved["camera"][2], 100);

  EXPECT_NE(summary.find("PMI: 4 records (Datum 2, Form 1, NonSemantic 1), 1 view, 1 saved view, 3 linked elements "
                         "(3 received), 1 semantic link\n"),
            std::string::npos)
      << summary;
}

TEST_F(HostPmi, WithoutAnnotationsNothingIsPresented) {
  std::string summary;
  const json record = Import(RAVELIN_FIXTURES "/documents/pmi_f5.stp", {{"Annotations", "0"}}, &summary);
  EXPECT_EQ(record["counts"]["pmi"], 0);
  EXPECT_TRUE(Annotations(record).empty());
  EXPECT_EQ(summary.find("PMI:"), std::string::npos);
}

// Every NIST model that holds presented annotations gives them to the host, with its views and saved views, and
// the geometry its PMI point at reaches the host. The links not received name trimmed curves of construction
// geometry (they reach the host as their basis curves), a face of a tessellated shell that only supplemental
// geometry holds, and a curve set that reaches the host as a body without an id of its own. ctc_03 holds only
// placeholders in a named draughting model: no presented PMI.
TEST_F(HostPmi, NistModelsPresentTheirAnnotations) {
  const fs::path dir = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step" / "nist";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no shared corpus";
  struct Case {
    const char* file;
    size_t pmi, views, savedViews, linked, received;
  };
  const Case cases[] = {
      {"nist_ctc_01_asme1_ap203.stp", 21, 21, 1, 31, 31},
      {"nist_ctc_01_asme1_ap242-e1.stp", 23, 23, 1, 32, 32},
      {"nist_ctc_02_asme1_ap203.stp", 46, 46, 3, 39, 39},
      {"nist_ctc_03_asme1_ap242-e2.stp", 0, 0, 0, 0, 0},
      {"nist_ctc_04_asme1_ap242-e1.stp", 27, 27, 1, 237, 221},
      {"nist_ctc_05_asme1_ap242-e1.stp", 22, 7, 2, 19, 12},
      {"nist_ftc_06_asme1_ap242-e1.stp", 64, 9, 3, 134, 130},
      {"nist_ftc_07_asme1_ap242-e2.stp", 43, 43, 5, 140, 140},
      {"nist_ftc_08_asme1_ap242-e1-tg.stp", 60, 8, 4, 126, 125},
      {"nist_ftc_08_asme1_ap242-e1.stp", 51, 51, 13, 105, 105},
      {"nist_ftc_09_asme1_ap242-e1.stp", 67, 7, 4, 116, 116},
      {"nist_ftc_10_asme1_ap242-e2.stp", 91, 91, 5, 176, 158},
      {"nist_ftc_11_asme1_ap242-e1.stp", 13, 9, 2, 7, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    KOVHostImport::Request request;
    request.path = (dir / c.file).string();
    request.switches = {{"Annotations", "1"}};
    KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
    ASSERT_TRUE(outcome.record);
    const KOVHostPmiWalk::Counts counts = outcome.record->PmiCount();
    EXPECT_EQ(counts.pmi, c.pmi);
    EXPECT_EQ(counts.views, c.views);
    EXPECT_EQ(counts.savedViews, c.savedViews);
    size_t linked = 0, received = 0;
    outcome.record->PmiLinkResolution(linked, received);
    EXPECT_EQ(linked, c.linked);
    EXPECT_EQ(received, c.received);
  }
}
