// The import's validation step end to end: the file's properties against those the host computed on the solids it
// built, the verdict and the task's status, the record, the summary and the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KOVDXGvp.h"
#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostSummary.h"
#include "KOVReport.h"

namespace fs = std::filesystem;

namespace {

// Clears the shared report before the run, so that a test walking StaticReport()->GetLines()
// afterwards meets the lines of this import and not those an earlier test left behind.
KOVHostImport::Outcome Import(const fs::path& path) {
  KOVResetStaticReport();
  KOVHostImport::Request request;
  request.path = path.string();
  request.properties = true;
  return KOVHostImport::Run(request);
}

fs::path Fixture(const char* name) { return fs::path(RAVELIN_FIXTURES) / "host" / name; }

// One fixture with its expected verdict: gvpStatus is 0 for agreement and 1 for disagreement. The
// volume is in mm3 whatever the file's own unit, and why appears in the failure message.
struct Case {
  const char* file;
  int gvpStatus;
  double fileVolume;  // in mm3, as read
  const char* why;
};

// 16387.064 mm3 to the cubic inch.
constexpr double kInch3 = 25.4 * 25.4 * 25.4;

// In the third row 1100 against 992 is 10.9 % too high. The last row's volume is right and the
// status is still 1, so a matching volume does not make up for a box that is off.
const Case kCases[] = {
    {"gvp-cube-mm-agree.stp", 0, 992, "the cube's own values"},
    {"gvp-cube-inch-agree.stp", 0, 992 * kInch3, "the same in inches"},
    {"gvp-cube-inch-disagree.stp", 1, 1100 * kInch3, "volume 11 % high, centroid 12.7 mm off"},
    {"gvp-cube-mm-box-off.stp", 1, 992, "box corner 0.5 mm off on a 17 mm diagonal"},
};

}  // namespace

TEST(HostValidation, TheFilesPropertiesAreComparedWithTheBuiltSolids) {
  for (const Case& c : kCases) {
    KOVHostImport::Outcome outcome = Import(Fixture(c.file));
    // A disagreement is a verdict, not a failed import.
    ASSERT_EQ(outcome.exitCode, 0) << c.file << ": " << outcome.reason;
    const KOVHostRecord& r = *outcome.record;
    EXPECT_EQ(r.gvpStatus, c.gvpStatus) << c.file << " (" << c.why << ")";
    ASSERT_EQ(r.validationChecks.size(), 1u) << c.file;
    const KOVReport::PropertyCheck& check = r.validationChecks[0];
    EXPECT_EQ(check.kind, "part");
    // The two codes run opposite ways: agreement is 1 where the status is 0.
    EXPECT_EQ(check.agreement, c.gvpStatus == 0 ? 1 : 0) << c.file;
    // Stops here if either side is absent, since the volumes read next would then mean nothing.
    ASSERT_TRUE(check.hasFile && check.hasComputed);
    EXPECT_NEAR(check.file.GetVolume(), c.fileVolume, 1e-6 * c.fileVolume) << c.file;
    // Both inch files hold the same solid, so the computed volume stays at 992 cubic inches where
    // the file claims 1100. The exact comparison of doubles works because the table builds its
    // value from the same expression.
    EXPECT_NEAR(check.computed.GetVolume(), c.fileVolume == 1100 * kInch3 ? 992 * kInch3 : c.fileVolume,
                1e-6 * c.fileVolume)
        << c.file;

    const std::string summary = KOVHostSummary::ToText(r);
    EXPECT_NE(summary.find(c.gvpStatus == 0 ? "  part: agree\n" : "  part: disagree\n"), std::string::npos)
        << summary;
    // parse throws on malformed text, so this line also proves that the writer's output is valid
    // JSON.
    const nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(r));
    EXPECT_EQ(j["task"]["gvp_status"], c.gvpStatus);
    EXPECT_EQ(j["validation_checks"][0]["verdict"], c.gvpStatus == 0 ? "agree" : "disagree");
    // The differences are written for agreeing files as well, not just where the verdict is
    // "disagree".
    EXPECT_TRUE(j["validation_checks"][0]["difference"].contains("volume_percent"));
  }
}

TEST(HostValidation, TheBoxFiguresAreThoseOfTheComparison) {
  KOVHostImport::Outcome outcome = Import(Fixture("gvp-cube-mm-box-off.stp"));
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  ASSERT_EQ(outcome.record->validationChecks.size(), 1u);
  std::map<std::string, double> figures;
  for (const auto& [name, value] : KOVHostRecord::CheckFigures(outcome.record->validationChecks[0]))
    figures[name] = value;
  // The computed box holds the shape's tolerance (1e-7) around the cube.
  EXPECT_NEAR(figures["box_distance"], 0.5, 1e-6);
  // The percentage is taken on the diagonal of the file's box, 10.5 by 10 by 10: 0.5 / 17.614 *
  // 100 is about 2.84. On the cube's own diagonal of 17.32 it would be 2.89 and fail the
  // tolerance.
  EXPECT_NEAR(figures["box_percent"], 0.5 / std::sqrt(10.5 * 10.5 + 200) * 100, 1e-5);
  // The volumes match, so the box accounts for this file's disagreement and not the volume.
  EXPECT_NEAR(figures["volume_percent"], 0, 1e-6);
}

TEST(HostValidation, ThePartChecksReportLinesComeInTheirOrder) {
  KOVHostImport::Outcome outcome = Import(Fixture("gvp-cube-mm-agree.stp"));
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  std::vector<KOVReport::Line> lines;
  // Collects from the title line to the end of the report. The part's check therefore has to be
  // the last thing the import reports: a line added after it changes the count of six.
  bool started = false;
  for (const KOVReport::Line& line : StaticReport()->GetLines()) {
    if (line.text == "Geometric validation properties of the part") started = true;
    if (started) lines.push_back(line);
  }
  // Must stop the test on a mismatch, because the loop indexes calls by the number of lines and
  // the checks below read lines[1] to lines[5].
  ASSERT_EQ(lines.size(), 6u);
  const char* const calls[] = {"PutCharMsg", "PutMsgGeometricProperties", "PutMsgGeometricProperties",
                               "PutMsgCheckProperties", "PutMsgPropertiesStatus", "PutCharMsg"};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].call, calls[i]) << i;
  // rfind with position 0 tests whether the text starts this way. The computed line is pinned up
  // to its volume, while the line with the values read from the file is compared whole.
  EXPECT_EQ(lines[1].text.rfind("GVP computed : volume 992", 0), 0u) << lines[1].text;
  EXPECT_EQ(lines[2].text,
            "GVP read : volume 992 area 624 centroid (5, 5, 5) box [(0, 0, 0) (10, 10, 10)]");
  EXPECT_EQ(lines[3].text.rfind("GVP OK : ", 0), 0u) << lines[3].text;
  EXPECT_EQ(lines[4].text, "Properties status : GVP OK");
  EXPECT_EQ(lines[5].text, "");
}

TEST(HostValidation, TheTessellatedPartIsComparedWithTheTrianglesReceived) {
  // Both files hold the same two triangles; the second one claims three, which turns its agreement
  // to 0.
  struct Row {
    fs::path file;
    int agreement;
    double fileFacets;
  } rows[] = {{fs::path(RAVELIN_FIXTURES) / "documents" / "gvp-tessellated-inch.stp", 1, 2},
              {Fixture("gvp-tessellated-inch-disagree.stp"), 0, 3}};
  for (const Row& row : rows) {
    KOVHostImport::Outcome outcome = Import(row.file);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
    ASSERT_EQ(outcome.record->validationChecks.size(), 1u) << row.file;
    const KOVReport::PropertyCheck& check = outcome.record->validationChecks[0];
    EXPECT_EQ(check.kind, "tessellated");
    EXPECT_EQ(check.owner, "Tile");
    EXPECT_EQ(check.agreement, row.agreement) << row.file;
    EXPECT_NEAR(check.computed.GetArea(), 645.16, 1e-4);  // two triangles of a square inch, in mm2 (float points)
    double c[3];
    check.computed.GetCentroid(c);
    // The centre of a square inch, half of 25.4 mm along each side.
    EXPECT_NEAR(c[0], 12.7, 1e-5);
    EXPECT_NEAR(c[1], 12.7, 1e-5);
    std::map<std::string, double> figures;
    for (const auto& [name, value] : KOVHostRecord::CheckFigures(check)) figures[name] = value;
    EXPECT_EQ(figures["facets"], 2);
    EXPECT_EQ(figures["file_facets"], row.fileFacets);
  }
}

TEST(HostValidation, TheTessellatedWiresSegmentsAndLengthAreCompared) {
  struct Row {
    const char* file;
    // Lengths are in mm: 2 inches are 50.8 and the 2.2 inches claimed by the second file are
    // 55.88.
    int agreement;
    double fileSegments, fileLength;
  } rows[] = {{"tvp-wire-inch-agree.stp", 1, 2, 50.8}, {"tvp-wire-inch-disagree.stp", 0, 3, 2.2 * 25.4}};
  for (const Row& row : rows) {
    KOVHostImport::Outcome outcome = Import(Fixture(row.file));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
    ASSERT_EQ(outcome.record->validationChecks.size(), 1u) << row.file;
    const KOVReport::PropertyCheck& check = outcome.record->validationChecks[0];
    EXPECT_EQ(check.agreement, row.agreement) << row.file;
    // Two segments of an inch each, in mm; the triangles still count alone as facets.
    EXPECT_NEAR(check.computed.GetLength(), 50.8, 1e-4) << row.file;
    // The file's length is held to 1e-9, much closer than the computed one at 1e-4, which comes
    // from the triangulation's points.
    EXPECT_NEAR(check.file.GetLength(), row.fileLength, 1e-9) << row.file;
    std::map<std::string, double> figures;
    for (const auto& [name, value] : KOVHostRecord::CheckFigures(check)) figures[name] = value;
    EXPECT_EQ(figures["segments"], 2) << row.file;
    EXPECT_EQ(figures["file_segments"], row.fileSegments) << row.file;
    EXPECT_EQ(figures["facets"], 2) << row.file;
    bool verdict = false;
    // The verdict may stand on any line of the report, so one exact match is enough. The KO line
    // names each figure that is off, here both the segments and the length.
    for (const KOVReport::Line& line : StaticReport()->GetLines())
      verdict |= line.text == (row.agreement ? "TVP OK : Tile" : "TVP KO : Tile : segments length");
    EXPECT_TRUE(verdict) << row.file;
  }
}

// The CAx-IF assemblies: every product's file properties against the parts built and carried up their placements.
TEST(HostValidation, TheCorpusAssembliesAgreeProductByProduct) {
  const fs::path dir = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step" / "caxif";
  const char* const files[] = {"as1-oc-214.stp", "as1_pe_203.stp"};
  for (const char* file : files) {
    const fs::path path = dir / file;
    // Skipping leaves the whole test, so a missing first file also leaves the second one unread.
    if (!fs::exists(path)) GTEST_SKIP() << "no corpus file " << path;
    ASSERT_TRUE(KOVHostImport::SetSwitch("GVPCheckMode", "2"));
    KOVHostImport::Outcome outcome = Import(path);
    // Resets the switch before the first assertion on the outcome. A failed ASSERT returns from
    // the test at once, and the switch would otherwise stay set for the tests that follow.
    KOVHostImport::ResetSwitches();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
    EXPECT_EQ(outcome.record->gvpStatus, 0) << file;
    int products = 0;
    for (const KOVReport::PropertyCheck& check : outcome.record->validationChecks) {
      if (check.kind != "product") continue;
      ++products;
      EXPECT_EQ(check.agreement, 1) << file << " " << check.owner;
    }
    // Keeps the loop from passing on an empty list of product checks.
    EXPECT_GE(products, 4) << file;
  }
}
