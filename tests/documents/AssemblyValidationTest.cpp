// Validation properties of an assembly: the file's values in the product and occurrence records, the parts'
// computed values carried up through the placements and compared, the children counted and located.
#include "DocumentHarness.h"
#include "KOVDXGvp.h"
#include "KOVSettingRepository.h"

namespace {

// Opens an assembly fixture, writes computed values onto its part by hand where a case needs them,
// runs the link's check, then reads the verdict and what it left in the product and occurrence
// records. The check level and the kind of properties are set before the file is opened, because
// opening is what fills the file's values. Every test starts and ends with the shared statics,
// settings, options and report reset. Tests that loop over cases also empty the report and release
// the document themselves, since the fixture does so only once per test.
class AssemblyValidationTest : public DocumentTest {
 protected:
  // The base reset comes first because it calls InitFlags(0); the import flag is set last so that
  // nothing here runs after it.
  void SetUp() override {
    DocumentTest::SetUp();
    KOVDXGvp::ResetStatics();
    KOVSettingRepository::ResetAll();
    KOVStepTools::SetImportGVP(1);
  }
  void TearDown() override {
    // Released first, while the options and settings the document was opened with still exist; the
    // base class deletes the options.
    document = nullptr;
    KOVDXGvp::ResetStatics();
    KOVSettingRepository::ResetAll();
    DocumentTest::TearDown();
  }
  // Opens the fixture with the check level and the kind of assembly properties asked for.
  KOVStepSdaiLink* OpenAssembly(int level, int assemblyProperties = 0) {
    // Must precede Open: the values are read during opening, so fileGvpRead is 1 for the cube
    // right after it at level 2 and 0 at level 1.
    KOVStepOptions* options = KOVStepOptions::CreateCurrentOptions(0);
    options->SetGVPCheckMode(level);
    options->SetAssemblyPropertiesRequested(assemblyProperties);
    HRESULT hr;
    document = Open(Fixture("gvp-assembly.stp"), hr);
    EXPECT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    EXPECT_NE(link, nullptr);
    // A null link counts as 0, so the test records a failure here instead of dereferencing it;
    // callers still have to assert on the returned pointer.
    EXPECT_NE(link ? link->IsAnAssembly() : 0, 0);
    return link;
  }
  // Answers the first product of that name. A missing one records a failure and gives null, so
  // callers assert before using it.
  static KOVStpAsmProd* Product(KOVStepSdaiLink* link, const char* name) {
    for (int i = 0; i < link->GetProdSize(); ++i)
      if (link->GetProd(i)->name.str() == name) return link->GetProd(i);
    ADD_FAILURE() << "no product " << name;
    return nullptr;
  }
  // Each matching line adds 1, the comparison's bool turned into an int. Lines pile up over the
  // whole process, so a count means something only after a report reset.
  static int ReportCount(const char* call) {
    int n = 0;
    for (const auto& line : StaticReport()->GetLines()) n += line.call == call;
    return n;
  }
  // Keeps the link alive: the product and node pointers the tests hold are usable only until this
  // is set to null.
  KOVIExchangeInputDocument_var document;
};

void ExpectCentroid(const KOVDXGvp& gvp, double x, double y, double z) {
  double c[3];
  gvp.GetCentroid(c);
  EXPECT_NEAR(c[0], x, 1e-9);
  EXPECT_NEAR(c[1], y, 1e-9);
  EXPECT_NEAR(c[2], z, 1e-9);
}

// The host's properties of the 2 mm cube at the origin, its volume and centroid shifted by the case.
KOVDXGvp Cube(double volume, double dz) {
  // Area and box stay those of the unshifted cube (six faces of 2 x 2 give 24), so a case can
  // disagree only by volume or by centroid height.
  const double c[3] = {1, 1, 1 + dz};
  KOVDXGvp gvp(volume, 24, c);
  const double box[6] = {0, 0, 0, 2, 2, 2};
  gvp.SetBoundingBox(box);
  return gvp;
}

}  // namespace

TEST_F(AssemblyValidationTest, FileValuesFillProductsAndOccurrencesPastABrokenProperty) {
  KOVStepSdaiLink* link = OpenAssembly(2);
  ASSERT_NE(link, nullptr);
  KOVStpAsmProd* cube = Product(link, "Cube");
  KOVStpAsmProd* assembly = Product(link, "Asm");
  ASSERT_TRUE(cube && assembly);
  EXPECT_EQ(cube->fileGvpRead, 1);
  EXPECT_EQ(cube->fileGvp.GetVolume(), 8);
  EXPECT_EQ(cube->fileGvp.GetArea(), 24);
  ExpectCentroid(cube->fileGvp, 1, 1, 1);
  double box[6];
  ASSERT_TRUE(cube->fileGvp.GetBoundingBox(box));
  const double expected[6] = {0, 0, 0, 2, 2, 2};  // corners given maximum first
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << i;
  // The assembly's centroid lies at x = 3 and not at the cube's own 1: this is the value the
  // placed children must reproduce in the later tests.
  ExpectCentroid(assembly->fileGvp, 3, 1, 1);
  // Counting the nodes that were read shows that C1 alone has values; the checks inside the loop
  // would pass unnoticed if no node had any.
  int read = 0;
  for (int i = 0; i < link->GetNodeSize(); ++i) {
    KOVStpAsmNode* node = link->GetNode(i);
    if (!node->fileGvpRead) continue;
    ++read;
    EXPECT_EQ(node->name.str(), "C1");
    ExpectCentroid(node->fileGvp, 2, 1, 1);
    EXPECT_EQ(node->fileGvp.GetVolume(), 1.0);  // an occurrence's centroid stands for a volume
  }
  EXPECT_EQ(read, 1);
  EXPECT_NE(TraceText().find("<W> KOVStepSdaiLink: geometric validation property of no recorded product or "
                             "occurrence #32 skipped\n"),
            std::string::npos)
      << TraceText();
}

TEST_F(AssemblyValidationTest, BelowLevelTwoNothingIsReadOrReportedAndThePartsStatusesDecide) {
  struct Case {
    // With no comparison against the file, the status written on the part comes back unchanged as
    // the verdict for the whole assembly.
    int partStatus, expected;
  } cases[] = {{-1, -1}, {1, 1}, {0, 0}};
  for (const Case& c : cases) {
    KOVResetStaticReport();
    KOVStepSdaiLink* link = OpenAssembly(1);
    ASSERT_NE(link, nullptr);
    KOVStpAsmProd* cube = Product(link, "Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->fileGvpRead, 0);
    cube->computedGvp = Cube(8, 0);
    cube->computedGvpStatus = c.partStatus;
    EXPECT_EQ(link->ComputeAndCheckGvpAssembly(), c.expected) << c.partStatus;
    EXPECT_TRUE(StaticReport()->GetLines().empty());
    // Released before the next case opens its own; otherwise the old document would live on until
    // the new one had been opened and assigned.
    document = nullptr;
  }
}

TEST_F(AssemblyValidationTest, ThePartsComputedValuesArePlacedSummedAndCompared) {
  struct Case {
    const char* what;
    double volume, dz;
    bool dropPlacements;
    int expected;
    // The file gives the cube volume 8 and centroid (1, 1, 1). A volume of 9 is off by 1/8, or
    // 12.5 %; dz moves the centroid by 0.5 mm or 2 mm, on either side of the 1 mm limit.
    double centroidX;
  } cases[] = {
      {"agreeing", 8, 0, false, 1, 3},
      {"centroid off by 0.5 mm, within 1 mm", 8, 0.5, false, 1, 3},
      {"volume off by 12.5 %", 9, 0, false, 0, 3},
      {"centroid off by 2 mm", 8, 2, false, 0, 3},
      {"placements unreadable: identity", 8, 0, true, 0, 1},
  };
  for (const Case& c : cases) {
    KOVResetStaticReport();
    KOVStepSdaiLink* link = OpenAssembly(2);
    ASSERT_NE(link, nullptr);
    KOVStpAsmProd* cube = Product(link, "Cube");
    KOVStpAsmProd* assembly = Product(link, "Asm");
    ASSERT_TRUE(cube && assembly);
    cube->computedGvp = Cube(c.volume, c.dz);
    // Without its transformation a child counts as unmoved, so all three cubes pile up at x = 1.
    // That is 2 mm from the file's 3, and the verdict becomes 0.
    if (c.dropPlacements)
      for (int i = 0; i < link->GetNodeSize(); ++i) link->GetNode(i)->transformation.reset();
    EXPECT_EQ(link->ComputeAndCheckGvpAssembly(), c.expected) << c.what;
    // Volumes add up over the three occurrences of the one cube: 3 x 8 = 24, or 3 x 9 = 27 when
    // the part is too large.
    EXPECT_NEAR(assembly->computedGvp.GetVolume(), 3 * c.volume, 1e-9) << c.what;
    ExpectCentroid(assembly->computedGvp, c.centroidX, 1, 1 + c.dz);
    // Starts at 3, one for each occurrence, and reaches 0 once all have delivered their values.
    EXPECT_EQ(assembly->pendingInstances, 0) << c.what;
    // Computed and file values of both products, their two checks, and the first occurrence's check.
    EXPECT_EQ(ReportCount("PutMsgGeometricProperties"), 4) << c.what;
    EXPECT_EQ(ReportCount("PutMsgCheckProperties"), 3) << c.what;
    document = nullptr;
  }
}

TEST_F(AssemblyValidationTest, AChildThatNeverCompletesEndsThePropagationUncompared) {
  KOVStepSdaiLink* link = OpenAssembly(2);
  ASSERT_NE(link, nullptr);
  KOVStpAsmProd* cube = Product(link, "Cube");
  KOVStpAsmProd* assembly = Product(link, "Asm");
  ASSERT_TRUE(cube && assembly);
  cube->computedGvp = Cube(8, 0);
  cube->pendingInstances = 1;  // waits for a child no occurrence brings
  EXPECT_EQ(link->ComputeAndCheckGvpAssembly(), 1);  // the cube alone was compared, and agrees
  // No partial sum is left behind: the assembly stays uninitialised and still waits for all three
  // children.
  EXPECT_FALSE(assembly->computedGvp.IsInitialized());
  EXPECT_EQ(assembly->pendingInstances, 3);
}

TEST_F(AssemblyValidationTest, ChildrenAreCountedAndLocatedOnceWithinTheGeometricScale) {
  struct Case {
    double scale, dx;
    // The allowed distance grows with the scale: at 1 a shift of 0.0001 agrees and 0.00011 does
    // not, while at 10 the same 0.00011 agrees again.
    int expected;
  } cases[] = {{1.0, 0.0, 1}, {1.0, 0.0001, 1}, {1.0, 0.00011, 0}, {10.0, 0.00011, 1}};
  for (const Case& c : cases) {
    KOVResetStaticReport();
    KOVSettingRepository::CreateRepository("GeometricModeler")->WriteSetting("GeometricScale", c.scale);
    KOVStepSdaiLink* link = OpenAssembly(2, 1);
    ASSERT_NE(link, nullptr);
    KOVStpAsmProd* assembly = Product(link, "Asm");
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly->avpChildCount, 3);
    // The same assembly gave (3, 1, 1) when assembly properties were not requested, so this
    // centroid comes from the other kind of property.
    ExpectCentroid(assembly->fileGvp, 12, 10, 10);
    // The shift is applied to the file's side; the computed centroid stays at 12, which leaves dx
    // as the whole difference.
    const double shifted[3] = {12 + c.dx, 10, 10};
    assembly->fileGvp.SetCentroid(shifted);
    EXPECT_EQ(link->ComputeAndCheckGvpAssembly(), c.expected) << c.scale << " " << c.dx;
    // The cube got no computed values here, so the upward pass never counts down, yet the centroid
    // below is filled from the children's locations.
    EXPECT_EQ(assembly->pendingInstances, 3);
    ExpectCentroid(assembly->computedGvp, 12, 10, 10);
    EXPECT_EQ(ReportCount("PutMsgCheckProperties"), 1);
    EXPECT_EQ(link->ComputeAndCheckAvp(), -1);  // counted already: no second report
    EXPECT_EQ(ReportCount("PutMsgCheckProperties"), 1);
    document = nullptr;
  }
  // Checked once after the loop, because the cases reset the report but not the trace.
  EXPECT_NE(TraceText().find("<W> KOVStepSdaiLink: assembly validation property without its single item #539 "
                             "skipped\n"),
            std::string::npos);
}

// Two levels below the synthetic root, beside a cycle broken at its closing occurrence: the part's values reach
// every assembly above it in the one pass, and nothing waits.
TEST_F(AssemblyValidationTest, ThePartsValuesReachTheRootThroughEveryLevel) {
  // At level 1 the verdict rests on the part's status, set to 1 below, and not on values in the
  // file.
  KOVStepOptions::CreateCurrentOptions(0)->SetGVPCheckMode(1);
  HRESULT hr;
  document = Open(Fixture("cycle_beside_root.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(document);
  ASSERT_NE(link, nullptr);
  KOVStpAsmProd* part = Product(link, "P");
  ASSERT_NE(part, nullptr);
  part->computedGvp = Cube(8, 0);
  part->computedGvpStatus = 1;
  EXPECT_EQ(link->ComputeAndCheckGvpAssembly(), 1);
  // One cube arrives at each level, so volume 8 and centroid (1, 1, 1) must come through
  // unchanged, neither doubled nor moved.
  for (const char* name : {"R", "Assy_Root"}) {
    KOVStpAsmProd* assembly = Product(link, name);
    ASSERT_NE(assembly, nullptr);
    EXPECT_NEAR(assembly->computedGvp.GetVolume(), 8, 1e-9) << name;
    ExpectCentroid(assembly->computedGvp, 1, 1, 1);
  }
  // Covers the products of the cycle too: in a ring left closed, each would wait for the other and
  // never reach 0.
  for (int i = 0; i < link->GetProdSize(); ++i) EXPECT_EQ(link->GetProd(i)->pendingInstances, 0) << i;
  for (int i = 0; i < link->GetNodeSize(); ++i) EXPECT_EQ(link->GetNode(i)->computedGvpDone, 1) << i;
}
