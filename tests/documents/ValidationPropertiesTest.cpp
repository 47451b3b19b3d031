// The file's validation properties read into the link's tables: part, solids, shells, wires, tessellated items;
// units of their own, broken entries skipped with a warning.
#include <array>
#include <cmath>

#include "DocumentHarness.h"
#include "KOVDXTvp.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVStepImpGVP.h"

namespace {

class ValidationPropertiesTest : public DocumentTest {
 protected:
  // The import switches are set before a test body runs, so they are in force when it opens its
  // fixture.
  void SetUp() override {
    DocumentTest::SetUp();
    KOVStepTools::SetImportGVP(1);
    KOVStepTools::SetAP242Requested(true);
  }
  // The document is let go first, while the switches it was opened under still hold and before the
  // base fixture is torn down.
  void TearDown() override {
    document = nullptr;
    KOVStepTools::SetAP242Requested(false);
    DocumentTest::TearDown();
  }
  // Returns a plain pointer obtained through the document's link, so the document is kept in the
  // member for as long as the test uses the tables. A missing link gives null, which callers
  // assert against before going on.
  KOVStepImpGVP* Read(const char* fixture) {
    HRESULT hr;
    document = Open(Fixture(fixture), hr);
    EXPECT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    return link ? link->StepImpGVP() : nullptr;
  }
  KOVIExchangeInputDocument_var document;
};

// The null check guards the reads of p, but a failed ASSERT leaves only this helper and the
// calling test carries on. The text passed as what tells the calls apart in the output.
void ExpectPoint(const double* p, double x, double y, double z, const char* what) {
  ASSERT_NE(p, nullptr) << what;
  EXPECT_NEAR(p[0], x, 1e-9) << what;
  EXPECT_NEAR(p[1], y, 1e-9) << what;
  EXPECT_NEAR(p[2], z, 1e-9) << what;
}

}  // namespace

TEST_F(ValidationPropertiesTest, ItemsAndPartAreReadFromTheirShapeAspectsAndTheProductShape) {
  KOVStepImpGVP* gvp = Read("gvp-items-mm.stp");
  ASSERT_NE(gvp, nullptr);
  // Id 0 asks for the part as a whole; the others are entity numbers in the file. A solid without
  // an entry is expected as centroid 0,0,0 with -1 for volume and area.
  struct Solid {
    int id;
    double c[3], volume, area;
  } solids[] = {{0, {5, 5, 5}, 1000, 600},   // the part; its third box corner and a point of another name ignored
                {300, {1, 1, 1}, 8, 24},     // centroid in one representation, measures in another
                {340, {0, 0, 0}, -1, -1}};   // its volume's unit cannot be read: no entry
  for (const Solid& s : solids) {
    // The outputs start at 7, a value no case expects, so an absent solid passes only if the query
    // really writes its zeros and -1.
    double c[3] = {7, 7, 7}, volume = 7, area = 7;
    gvp->GetGVPVol(s.id, c, volume, area);
    ExpectPoint(c, s.c[0], s.c[1], s.c[2], "solid centroid");
    EXPECT_EQ(volume, s.volume) << s.id;
    EXPECT_EQ(area, s.area) << s.id;
  }
  double c[3] = {7, 7, 7}, area = 7;
  gvp->GetGVPShell(320, c, area);  // the independent area wins, at the surface centre
  ExpectPoint(c, 3, 3, 3, "shell");
  EXPECT_EQ(area, 50);
  // The variable still holds 50 from shell 320, so the -1 must come from this query.
  gvp->GetGVPShell(0, c, area);  // a part with a volume has no shell entry
  EXPECT_EQ(area, -1);

  // Wires answer differently from solids: when nothing is found only the length becomes -1 and the
  // centre stays as the caller set it. That is why the centre is preset to -9999 here.
  double w[3] = {-9999, -9999, -9999}, length = 7;
  gvp->GetGVPWire(330, w, length);
  ExpectPoint(w, 5, 0, 0, "wire");
  EXPECT_EQ(length, 10);
  for (int id : {331, 370}) {  // no wire; a wire whose centre has no unit
    double none[3] = {-9999, -9999, -9999};
    gvp->GetGVPWire(id, none, length);
    EXPECT_EQ(length, -1) << id;
    ExpectPoint(none, -9999, -9999, -9999, "wire not found");
  }

  double box[6];
  gvp->GetGVPBoundingBox(box);
  // The lower corner comes first, then the upper one, each as x, y, z.
  const double expected[6] = {0, 0, 0, 10, 10, 10};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << i;

  KOVDXTvp part, tess, broken;
  gvp->GetTVP(0, part);
  EXPECT_EQ(part.GetNbFacets(), 12);
  ExpectPoint(part.CentroidOrNull(), 1, 2, 3, "part tessellated centre");
  EXPECT_EQ(part.GetArea(), 24);
  gvp->GetTVP(350, tess);
  EXPECT_EQ(tess.GetNbFacets(), 6);
  ExpectPoint(tess.CentroidOrNull(), 4, 4, 4, "tessellated surface centre");
  EXPECT_EQ(tess.GetArea(), 6);
  // An absent part of an entry is a null pointer, while the entry with a missing item, 360, is
  // empty as a whole.
  EXPECT_EQ(tess.BBoxOrNull(), nullptr);
  gvp->GetTVP(360, broken);
  EXPECT_TRUE(broken.IsEmpty());

  // Each broken entry is named in a warning; none hid the others.
  const std::string trace = TraceText();
  // Each line is searched for separately, so their order and other trace output do not matter.
  for (const char* line : {"<W> KOVStepImpGVP: missing item of #201 skipped\n",
                           "<W> KOVStepImpGVP: measure without readable value or unit #348 skipped\n",
                           "<W> KOVStepImpGVP: tessellated property with a missing item #364 skipped\n",
                           "<W> KOVStepImpGVP: point without a length unit #376 skipped\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << trace;
}

TEST_F(ValidationPropertiesTest, AFaceFindsItsSamplingPointsByName) {
  // Switched on before the file is read, because the sampling points are looked up in what that
  // reading produced.
  KOVStepTools::SetImportCOPS(1);
  KOVStepImpGVP* gvp = Read("gvp-items-mm.stp");
  ASSERT_NE(gvp, nullptr);
  struct Case {
    // The kind selects which set of points the same face returns: for face 380, kind 0 gives
    // representation 393 with 2 points and kind 1 gives 387 with 1 point.
    int kind;
    int representation, count;
  } cases[] = {{0, 393, 2}, {1, 387, 1}};
  for (const Case& c : cases) {
    DXSdaiAppInstance* set = nullptr;
    int count = -1;
    gvp->GetGVPFace(380, set, count, c.kind);
    ASSERT_NE(set, nullptr) << c.kind;
    EXPECT_EQ(static_cast<int>(set->GetId()), c.representation) << c.kind;
    EXPECT_EQ(count, c.count) << c.kind;
  }
  DXSdaiAppInstance* set = nullptr;
  int count = -1;
  // A face without sampling points is no error: the caller ends with the null set and the -1 it
  // started with.
  gvp->GetGVPFace(381, set, count, 0);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(count, -1);
  KOVStepTools::SetImportCOPS(0);
}

TEST_F(ValidationPropertiesTest, InchValuesAreConvertedEachWithItsOwnUnit) {
  KOVStepImpGVP* gvp = Read("gvp-part-inch.stp");
  ASSERT_NE(gvp, nullptr);
  double c[3], volume, area;
  gvp->GetGVPVol(0, c, volume, area);
  // The centroid is 1, 2 and 0.5 inches, each multiplied by 25.4.
  ExpectPoint(c, 25.4, 50.8, 12.7, "centroid");
  // Volume scales with the cube of the unit: 2 cubic inches become 32774.128 cubic millimetres.
  // The tolerance is wider than for lengths because the number is so much larger.
  EXPECT_NEAR(volume, 2 * 25.4 * 25.4 * 25.4, 1e-6);
  EXPECT_NEAR(area, 6451.6, 1e-9);  // given in mm2 in an inch context: kept as given
  double w[3] = {-9999, -9999, -9999}, length;
  gvp->GetGVPWire(0, w, length);
  ExpectPoint(w, 25.4, 0, 0, "curve centre");
  // 3 inches. Applying the context unit to the area above in the same way would have multiplied it
  // by 645.16, which is why each measure has to follow its own unit.
  EXPECT_NEAR(length, 76.2, 1e-9);
  double box[6];
  gvp->GetGVPBoundingBox(box);
  // The upper corner is 2, 4 and 1 inches.
  const double expected[6] = {0, 0, 0, 50.8, 101.6, 25.4};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-9) << i;
}

TEST_F(ValidationPropertiesTest, AFileWithoutPropertiesAnswersTheAbsentValues) {
  KOVStepImpGVP* gvp = Read("part_single.stp");
  ASSERT_NE(gvp, nullptr);
  double c[3] = {7, 7, 7}, volume = 7, area = 7, length = 7;
  gvp->GetGVPVol(0, c, volume, area);
  EXPECT_EQ(volume, -1);
  EXPECT_EQ(area, -1);
  // The solid query overwrites the 7 with 0, whereas the wire query below leaves its centre at
  // -9999. Callers that need to recognise a missing wire centre must preset it themselves.
  EXPECT_EQ(c[0], 0);
  double w[3] = {-9999, -9999, -9999};
  gvp->GetGVPWire(0, w, length);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(w[0], -9999);
}

TEST(ValidationPropertyTables, StoresAndQueriesFollowTheirAbsentValues) {
  // Built directly, with no document behind it, so nothing has set up its tables.
  KOVStepImpGVP gvp;
  const double c1[3] = {1, 2, 3};
  gvp.SetGVPVol(1, c1, 10, 20);  // no tables before a reading: nothing stored
  double c[3] = {7, 7, 7}, volume = 7, area = 7;
  gvp.GetGVPVol(1, c, volume, area);
  // Without tables the query does not touch its outputs, so 7 remains. This differs from tables
  // that merely lack the entry, where the answer is -1.
  EXPECT_EQ(volume, 7);
  const double box[6] = {1, 1, 1, 2, 2, 2};
  gvp.SetGVPBoundingBox(box);  // the box is kept without tables too
  double out[6];
  gvp.GetGVPBoundingBox(out);
  EXPECT_EQ(out[3], 2);
}

TEST_F(ValidationPropertiesTest, TheTessellatedCheckOfThePartIsReportedWhenTheDocumentGoes) {
  // The file gives 2 facets and 645.16 square millimetres, which is 1 square inch. The last case
  // passes the area as 1.0, the unconverted figure, and must fail; one facet too many must fail as
  // well.
  struct Case {
    const char* what;
    int facets;
    double area;
    int status;
  } cases[] = {{"agreeing", 2, 645.16, 1}, {"a facet more", 3, 645.16, 0}, {"area in square inches", 2, 1.0, 0}};
  for (const Case& c : cases) {
    // Each case needs an empty report, since the search below stops at the first separator and
    // would otherwise find the lines of the case before.
    KOVResetStaticReport();
    HRESULT hr;
    document = Open(Fixture("gvp-tessellated-inch.stp"), hr);
    ASSERT_EQ(hr, S_OK);
    KOVIExchangeRepresentation_var tess;
    ASSERT_EQ(document->GetRepresentation(KOVUnicodeString("TessellatedRepresentation"), tess), S_OK);
    // Released before the close, so the test keeps no handle on the representation while the
    // document goes.
    tess = nullptr;
    const double centre[3] = {12.7, 12.7, 0};
    // Supplies the computed side of the comparison by hand. It has to be in place before Close,
    // and -1 or null marks what was not computed.
    KOVDXTvp::SetLastTessellatedProperties(KOVDXTvp(c.facets, -1, centre, nullptr, c.area, -1, nullptr));
    document->Close();
    document = nullptr;
    const auto lines = StaticReport()->GetLines();
    size_t start = 0;
    while (start < lines.size() && lines[start].text != "\n======================================================") ++start;
    // Three lines are read after the separator; without this check a missing separator would lead
    // to an index past the end.
    ASSERT_LT(start + 3, lines.size()) << c.what;
    EXPECT_EQ(lines[start + 1].call, "PutCharMsg");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[start + 2].text.rfind("TVP computed : ", 0), 0u);
    EXPECT_EQ(lines[start + 3].text.rfind("TVP read : facets 2 segments -1 surface centroid (12.7, 12.7, 0)", 0), 0u)
        << lines[start + 3].text;
    EXPECT_NE(lines[start + 3].text.find("area 645.16"), std::string::npos) << lines[start + 3].text;
    EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("TVP")), c.status) << c.what;
  }
  // The last tessellated properties are static and would otherwise carry over into later tests.
  KOVDXTvp::ResetStatics();
}

TEST_F(ValidationPropertiesTest, TheTopDocumentAnswersThePartsPropertiesByCode) {
  using VP = KOVIExchangeValidationProperties;
  using VP_var = KOVIExchangeValidationProperties_var;
  // Status 1 goes with the files that give a solid, status 2 with the one that gives a shell.
  // Measures the file lacks are expected as -1.
  struct Case {
    const char* fixture;
    int status;
    double volume, solidArea, shellArea, wireLength;
    double centroid[3], shellCentroid[3];
  } cases[] = {
      {"gvp-items-mm.stp", 1, 1000, 600, -1, -1, {5, 5, 5}, {-9999, -9999, -9999}},
      {"gvp-part-shell.stp", 2, -1, -1, 650, -1, {0, 0, 0}, {1, 2, 3}},  // area and independent area summed
      {"gvp-part-volume.stp", 1, 1000, -1, -1, -1, {5, 5, 5}, {-9999, -9999, -9999}},
      {"gvp-part-inch.stp", 1, 2 * 25.4 * 25.4 * 25.4, 6451.6, -1, 76.2, {25.4, 50.8, 12.7}, {-9999, -9999, -9999}},
  };
  for (const Case& c : cases) {
    HRESULT hr;
    document = Open(Fixture(c.fixture), hr);
    ASSERT_EQ(hr, S_OK) << c.fixture;
    VP_var vp(document);
    ASSERT_TRUE(vp) << c.fixture;
    int status = 0;
    // The null node asks for the properties of the part itself.
    EXPECT_EQ(vp->GetVPFromNode(nullptr, VP::PropertyStatus, status), S_OK);
    EXPECT_EQ(status, c.status) << c.fixture;
    const std::pair<VP::NameProperty, double> values[] = {{VP::SolidVolume, c.volume},
                                                          {VP::SolidArea, c.solidArea},
                                                          {VP::ShellArea, c.shellArea},
                                                          {VP::WireLength, c.wireLength}};
    for (const auto& [code, expected] : values) {
      // No case expects 0, so a property that is absent must be answered with an explicit -1, and
      // the call still returns S_OK.
      double v = 0;
      EXPECT_EQ(vp->GetVPFromNode(nullptr, code, v), S_OK);
      EXPECT_NEAR(v, expected, 1e-6) << c.fixture << " code " << code;
    }
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(vp->GetVPFromNode(nullptr, VP::SolidCentroid, x, y, z), S_OK);
    // The temporary array lives until the end of the full statement, so the pointer stays valid
    // throughout the call.
    ExpectPoint(std::array<double, 3>{x, y, z}.data(), c.centroid[0], c.centroid[1], c.centroid[2], c.fixture);
    EXPECT_EQ(vp->GetVPFromNode(nullptr, VP::ShellCentroid, x, y, z), S_OK);
    // Only the file with a shell area has its shell centre compared; for the others the query just
    // has to succeed.
    if (c.shellArea != -1) ExpectPoint(std::array<double, 3>{x, y, z}.data(), 1, 2, 3, c.fixture);
    double v = 0;
    // A code outside the known properties must be refused, unlike a known property without a
    // value.
    EXPECT_EQ(vp->GetVPFromNode(nullptr, static_cast<VP::NameProperty>(99), v), E_FAIL);
    document = nullptr;
  }
}

TEST_F(ValidationPropertiesTest, StoresKeepTheFirstSolidAndUpdateATessellatedEntry) {
  KOVStepImpGVP* gvp = Read("gvp-items-mm.stp");
  ASSERT_NE(gvp, nullptr);
  const double first[3] = {1, 1, 1}, second[3] = {2, 2, 2};
  gvp->SetGVPVol(900, first, 10, 20);
  // A second store under the same id is ignored: volume 10 and centre 1,1,1 remain, not 30 and
  // 2,2,2.
  gvp->SetGVPVol(900, second, 30, 40);
  double c[3], volume, area;
  gvp->GetGVPVol(900, c, volume, area);
  EXPECT_EQ(volume, 10);
  ExpectPoint(c, 1, 1, 1, "first solid entry");
  gvp->SetTVP(901, 4, -1, first, nullptr, 5, -1, nullptr);
  // Here the later store wins and replaces the entry as a whole: the null centroid removes the
  // earlier one instead of leaving it, and facets go from 4 to 6.
  gvp->SetTVP(901, 6, 2, nullptr, second, 7, 8, nullptr);
  KOVDXTvp tvp;
  gvp->GetTVP(901, tvp);
  EXPECT_EQ(tvp.GetNbFacets(), 6);
  EXPECT_EQ(tvp.GetNbSegments(), 2);
  EXPECT_EQ(tvp.CentroidOrNull(), nullptr);
  ExpectPoint(tvp.WireCentroidOrNull(), 2, 2, 2, "updated wire centroid");
  EXPECT_EQ(tvp.GetLength(), 8);
  gvp->ClosureGVP();  // the box outlives the tables
  double box[6];
  gvp->GetGVPBoundingBox(box);
  // The upper x is still the 10 read from the file, so closing the tables does not reset the box.
  EXPECT_EQ(box[3], 10);
  gvp->GetGVPVol(900, c, volume, area);
  EXPECT_EQ(volume, 10);  // tables gone: outputs left as they were
}

TEST_F(ValidationPropertiesTest, AFileOfSeveralProductShapesHasNoPartEntry) {
  KOVStepImpGVP* gvp = Read("gvp-assembly.stp");
  ASSERT_NE(gvp, nullptr);
  double c[3], volume = 7, area = 7, box[6];
  gvp->GetGVPVol(0, c, volume, area);
  // With several product shapes no single one can stand for id 0, so the query answers -1 as for
  // any absent solid.
  EXPECT_EQ(volume, -1);
  gvp->GetGVPBoundingBox(box);
  // The array was not initialised, so the zeros must be written by the query: a box that was never
  // read comes back as six zeros.
  for (double v : box) EXPECT_EQ(v, 0);
}
