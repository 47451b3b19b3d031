// The summary's texts: units, plurals, the validation headline and its figures, what was not converted; the
// bundled sample's solids measured against their closed forms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KOVHostImport.h"
#include "KOVHostSummary.h"
#include "KOVReport.h"

namespace {

// Checks the summary text against records built by hand, and the measures of imported files
// against known values. For the text, Volume, AddPart and VolumeCheck supply the pieces, each Case
// fills an empty record with them, and one loop renders it and looks for fragments that must or
// must not occur. Further tests cover the summing of report counts, an entity named as not
// converted after a real import, and the sample's solids, whose volumes and areas follow from
// their dimensions.
constexpr double kPi = 3.14159265358979323846;

// lengthFactor is the number of millimetres in one length unit of the file: 1 for mm, 25.4 for
// inches. The id 7 is the one the solid and the checks in the cases refer to.
KOVHostShapeWalk::Element Volume(double lengthFactor) {
  KOVHostShapeWalk::Element e;
  e.kind = "volume";
  e.id = 7;
  e.lengthFactor = lengthFactor;
  return e;
}

// A part document whose boundary representation holds the elements, measured as one 10 mm cube.
void AddPart(KOVHostRecord& r, std::vector<KOVHostShapeWalk::Element> elements) {
  KOVHostRecord::Product& p = r.products["CUBE#1"];
  p.key = "CUBE#1";
  p.name = "CUBE";
  // Having a document is what makes the product count as a part document in the summary.
  p.document = std::make_unique<KOVHostRecord::Document>();
  KOVHostRecord::Representation rep;
  rep.name = "BoundaryRepresentation";
  rep.present = true;
  rep.elements = std::move(elements);
  p.document->representations.push_back(std::move(rep));
  // Replaces the roots, so a record filled here has this product as its single root.
  r.roots = {"CUBE#1"};
}

// A part comparison whose file side states the volume and centroid only.
KOVReport::PropertyCheck VolumeCheck(int agreement) {
  KOVReport::PropertyCheck check;
  check.kind = "solid";
  check.owner = "#7";
  check.hasComputed = check.hasFile = true;
  // The two points differ by 0.5 in z alone, which is the centroid distance 0.5 listed first in
  // the figures.
  const double centroid[3] = {5, 5, 5}, moved[3] = {5, 5, 5.5};
  check.computed = KOVDXGvp(1000, 600, centroid);
  // 1010 against the computed 1000 gives the difference of 10 and the 1 % in the figures. No area
  // is set on the file's side, so the summary's "file:" line must not show one.
  check.file.SetVolume(1010);
  check.file.SetCentroid(moved);
  check.agreement = agreement;
  // centroid, shell and wire centroid distances, area, shell area, volume and length differences, area, volume and
  // length percents, no box
  check.figures = {0.5, 0, 0, 0, 0, 10, 0, 0, 1, 0, -1, -1};
  return check;
}

// Fragments are searched instead of comparing whole texts, so a case is unaffected by lines it
// does not concern.
struct Case {
  const char* name;
  std::function<void(KOVHostRecord&)> fill;
  std::vector<std::string> present;  // fragments the summary holds
  std::vector<std::string> absent;   // and those it must not
};

}  // namespace

TEST(HostSummary, TextsCarryUnitsPluralsTheChecksMadeAndWhatWasNotConverted) {
  const std::vector<Case> cases = {
      {"one of each is singular",
       [](KOVHostRecord& r) {
         AddPart(r, {Volume(1)});
         KOVHostModeller::Part shapes;
         KOVHostModeller::Solid solid;
         solid.id = 7;
         // A cube with 10 mm edges: 10 x 10 x 10 = 1000, 6 x 10 x 10 = 600, and its centre at 5 on
         // each axis.
         solid.properties.volume = 1000;
         solid.properties.area = 600;
         solid.properties.centroid = {5, 5, 5};
         solid.properties.hasBox = true;
         solid.properties.box = {0, 0, 0, 10, 10, 10};
         shapes.solids.push_back(solid);
         // The part's totals equal those of its one solid, so the "Shapes:" line and the product's
         // line show the same figures.
         shapes.properties = solid.properties;
         // Must follow AddPart, which creates the product's document that this line dereferences.
         r.products["CUBE#1"].document->shapes = shapes;
       },
       {"Received: 1 product, 0 instances, 1 part document, 1 representation, 0 conversion options\n",
        "Shapes: volume 1000 mm\u00b3, area 600 mm\u00b2\n",
        ("  CUBE#1: 1 solid, volume 1000 mm\u00b3, area 600 mm\u00b2, centroid (5, 5, 5) mm, "
         "box (0, 0, 0) to (10, 10, 10) mm\n")},
       {"1 solids", "1 part documents", "1 representations"}},
      {"lengths of a file in mm",
       [](KOVHostRecord& r) { AddPart(r, {Volume(1)}); },
       {"Units: lengths in mm, areas in mm\u00b2, volumes in mm\u00b3, as in the file\n"},
       {"converted"}},
      {"lengths of an inch file",
       [](KOVHostRecord& r) {
         // One element in inches beside one in mm is enough for the note on conversion.
         AddPart(r, {Volume(25.4), Volume(1)});
       },
       {("Units: lengths in mm, areas in mm\u00b2, volumes in mm\u00b3; "
         "the file's lengths in inches were converted to mm\n")},
       {"as in the file"}},
      {"lengths of an inch file whose elements were let go once written",
       [](KOVHostRecord& r) {
         AddPart(r, {Volume(25.4)});
         // The elements carry the length factor, yet the note must survive their release, so the
         // record has to keep the factor apart from them.
         r.products["CUBE#1"].document->representations[0].ReleaseShapes();
       },
       {"the file's lengths in inches were converted to mm\n"},
       {}},
      {"lengths of an odd unit",
       [](KOVHostRecord& r) { AddPart(r, {Volume(2.5)}); },
       {"the file's lengths in units of 2.5 mm were converted to mm\n"},
       {}},
      {"no elements, no units",
       [](KOVHostRecord&) {},
       {"Validation: no validation-property check made\n"},
       {"Units:", "Not converted:"}},
      {"checks made without a task status",
       [](KOVHostRecord& r) { r.validationChecks = {VolumeCheck(1)}; },
       {"Validation: the validation properties agree (checked 1 solid)\n  solid #7: agree\n",
        "    file:       volume 1010 mm\u00b3, centroid (5, 5, 5.5) mm\n",
        "    computed:   volume 1000 mm\u00b3, area 600 mm\u00b2, centroid (5, 5, 5) mm\n",
        "    difference: centroid 0.5 mm, volume 10 mm\u00b3 (1 %)\n"},
       {"no validation-property check made", "area 0", "shell", "wire", "length"}},
      {"one check of two disagrees",
       [](KOVHostRecord& r) {
         // The status is 0 although one check below disagrees: the headline has to follow the
         // recorded checks.
         r.gvpStatus = 0;
         KOVReport::PropertyCheck part = VolumeCheck(1);
         part.kind = "part";
         // Without an owner the line reads "part: agree", with no id between the words.
         part.owner.clear();
         r.validationChecks = {part, VolumeCheck(0), VolumeCheck(1)};
       },
       {"Validation: the validation properties disagree (checked 1 part, 2 solids; 1 of 3 disagrees)\n",
        "  part: agree\n", "  solid #7: disagree\n"},
       {}},
      {"the task's verdict without recorded checks",
       [](KOVHostRecord& r) { r.gvpStatus = 1; },
       {"Validation: the validation properties disagree\n"},
       {"checked"}},
      {"what the report counted as not converted, by kind",
       [](KOVHostRecord& r) {
         AddPart(r, {Volume(1)});
         // Name, code and count. Code 6 is shown as a failed conversion, code 0 on TRIMMED_CURVE
         // as a failed trimming, and code 3 without a reason. Code 1, and code 0 on
         // AlternateProduct, must not appear.
         r.reportCounts = {{"ANNOTATION_OCCURRENCE", 1, 12}, {"ANNOTATION_OCCURRENCE", 6, 2},
                           {"AlternateProduct", 0, 1},       {"B_SPLINE_SURFACE", 6, 1},
                           {"TRIMMED_CURVE", 0, 3},          {"VERTEX_LOOP", 3, 74}};
       },
       {("Not converted: 2 ANNOTATION_OCCURRENCE (its conversion failed)\n"
         "Not converted: 1 B_SPLINE_SURFACE (its conversion failed)\n"
         "Not converted: 3 TRIMMED_CURVE (its trimming failed)\n"
         "Not converted: 74 VERTEX_LOOP\n")},
       {"12 ANNOTATION_OCCURRENCE", "AlternateProduct"}},
  };
  for (const Case& c : cases) {
    KOVHostRecord r;
    r.input = "case.stp";
    c.fill(r);
    const std::string text = KOVHostSummary::ToText(r);
    for (const std::string& fragment : c.present)
      EXPECT_NE(text.find(fragment), std::string::npos) << c.name << "\n" << text;
    // Fragments such as "1 solids" would betray a wrong plural, and "area 0" a figure that was not
    // given.
    for (const std::string& fragment : c.absent)
      EXPECT_EQ(text.find(fragment), std::string::npos) << c.name << "\n" << text;
  }
}

TEST(HostRecord, TheReportsCountsAreSummedByNameAndCodeFromTheRunsFirstLine) {
  KOVReport report;
  report.PutReport(KOVUnicodeString("VERTEX_LOOP"), 3, 1);                // of an earlier run
  report.PutCharMsg(KOVUnicodeString("VERTEX_LOOP : code 3 : count 5"));  // a message, not a count
  // Marks where the run under test begins. If the earlier line were included, VERTEX_LOOP would
  // sum to 4 instead of 3.
  const size_t first = report.GetLines().size();
  for (int i = 0; i < 3; ++i) report.PutReport(KOVUnicodeString("VERTEX_LOOP"), 3, 1);
  report.PutReport(KOVUnicodeString("ANNOTATION_OCCURRENCE"), 1, 40);
  report.PutReport(KOVUnicodeString("ANNOTATION_OCCURRENCE"), 6, 2);
  std::vector<std::string> counts;
  for (const auto& c : KOVHostRecord::ReportCountsOf(report, first))
    counts.push_back(c.name + " " + std::to_string(c.code) + " " + std::to_string(c.count));
  // The result is ordered by name and then by code, although VERTEX_LOOP was reported first; the
  // two codes of ANNOTATION_OCCURRENCE stay separate.
  EXPECT_EQ(counts,
            (std::vector<std::string>{"ANNOTATION_OCCURRENCE 1 40", "ANNOTATION_OCCURRENCE 6 2", "VERTEX_LOOP 3 3"}));
}

TEST(HostSummary, AnEntityWithoutElementIsNamedAmongTheNotConverted) {
  KOVResetStaticReport();
  KOVHostImport::Request request;
  request.path = RAVELIN_FIXTURES "/host/part-with-unsupported-curve.stp";
  const KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const std::string text = KOVHostSummary::ToText(*outcome.record);
  // The newlines on both sides pin the whole line: a count of 1 and no reason in brackets.
  EXPECT_NE(text.find("\nNot converted: 1 B_SPLINE_CURVE\n"), std::string::npos) << text;
}

// The sample's parts are a box, a cylinder and a box: their measures have closed forms.
TEST(HostSample, EachPartMeasuresItsClosedForm) {
  KOVHostImport::Request request;
  request.path = RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp";
  request.properties = true;
  const KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  // Plate: 100 x 60 x 5 = 30000 mm³, 13600 mm². Pin, radius 4 and length 20: 320 pi = 1005.31 mm³,
  // 192 pi = 603.19 mm². Clamp: 3500 mm³, 2200 mm².
  const struct {
    const char* product;
    double volume, area;
  } parts[] = {{"PLATE#31", 100 * 60 * 5, 2 * (100 * 60 + 100 * 5 + 60 * 5)},
               {"PIN#41", kPi * 4 * 4 * 20, 2 * kPi * 4 * 20 + 2 * kPi * 4 * 4},
               {"CLAMP#51", 10 * 70 * 5, 2 * (10 * 70 + 10 * 5 + 70 * 5)}};
  for (const auto& part : parts) {
    const KOVHostRecord::Product* p = outcome.record->Find(part.product);
    ASSERT_TRUE(p && p->document && p->document->shapes) << part.product;
    const KOVHostModeller::Part& shapes = *p->document->shapes;
    ASSERT_EQ(shapes.solids.size(), 1u) << part.product;
    // An open shell or a failed face would leave the solid's boundary incomplete, so both are
    // ruled out before the measures are compared.
    EXPECT_TRUE(shapes.solids[0].openShells.empty()) << part.product;
    EXPECT_EQ(shapes.FailedFaces(), 0u) << part.product;
    // The tolerance is one millionth of the expected value, 0.03 mm³ for the plate.
    EXPECT_NEAR(shapes.properties.volume, part.volume, 1e-6 * part.volume) << part.product;
    EXPECT_NEAR(shapes.properties.area, part.area, 1e-6 * part.area) << part.product;
  }
  const std::string text = KOVHostSummary::ToText(*outcome.record);
  // The sums of the three parts, 34505.31 and 16403.19, rounded to six digits. Each part enters
  // once, however often it is placed.
  EXPECT_NE(text.find("Shapes: volume 34505.3 mm\u00b3, area 16403.2 mm\u00b2 (each part counted once)\n"),
            std::string::npos)
      << text;
  const KOVHostRecord::PresentationCounts presentation = outcome.record->CountPresentation();
  EXPECT_EQ(presentation.colours, 4u);
  EXPECT_EQ(presentation.layers, 1u);
  EXPECT_EQ(outcome.record->AttributeCount(), 1u);
}
