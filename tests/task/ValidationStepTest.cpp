// The task's validation step after a conversion: the part's properties read from the file against those the host
// computed, the box rule, the status it leaves, and the runs that make no check.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KOVComponentRegistry.h"
#include "KOVDXGvp.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeOutputDocument.h"
#include "KOVReport.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptions.h"
#include "KOVStepToZ5.h"
#include "KOVStepTools.h"

namespace {

// What the host computed on the part, handed over as the last properties of the conversion.
KOVDXGvp g_computed;
// The host's own verdict: 1 when it agrees, 0 when it disagrees, -1 when it has none. It is used
// when no comparison can be made.
int g_hostStatus = -1;

// Takes the place of the host's converter. It does not look at the input; it publishes the values
// the test put into the two globals, so a test controls what the host seems to have computed.
class ComputingOutput : public KOVIExchangeOutputDocument {
  KOV_IMPLEMENTS(ComputingOutput, KOVIExchangeOutputDocument)
 public:
  HRESULT Initialize() override { return S_OK; }
  HRESULT SetConversionOptions(const KOVListValKOVUnicodeString&, const KOVListValKOVUnicodeString&) override {
    return S_OK;
  }
  HRESULT Convert(const KOVIExchangeInputDocument_var&) override {
    // The results travel through static members of KOVDXGvp and not through the interface, so a
    // value left by an earlier run would be seen unless ResetStatics is called in between.
    KOVDXGvp::SetLastGeometricProperties(g_computed);
    KOVDXGvp::SetLastPropertiesStatus(g_hostStatus);
    return S_OK;
  }
  HRESULT Close() override { return S_OK; }
  HRESULT SetLogError(KOVIExchangeLogError*) override { return S_OK; }
};

// An input document that has no implementation object behind its interface.
class HollowInput : public KOVIExchangeInputDocument {
 public:
  HRESULT QueryInterface(const KOVIID& iid, void** out) override {
    return KOVQueryInterfaceOf<HollowInput, KOVIExchangeInputDocument>(this, iid, out);
  }
  // Opening succeeds, so a run that fails with this document fails because of the missing
  // implementation object and not because of its file.
  HRESULT Initialize(const KOVUnicodeString&) override { return S_OK; }
  HRESULT GetRepresentation(const KOVUnicodeString&, KOVIExchangeRepresentation_var& r) override {
    r = nullptr;
    return S_FALSE;
  }
  HRESULT GetDocumentPATH(KOVUnicodeString&) override { return S_OK; }
  HRESULT GetDocumentURL(KOVUnicodeString&) override { return S_OK; }
  HRESULT GetDocumentDescription(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT SetLogError(KOVIExchangeLogError*) override { return S_OK; }
  HRESULT Close() override { return S_OK; }
  HRESULT SetOption(const KOVUnicodeString&, const KOVUnicodeString&) override { return S_OK; }
};

// Called from SetUp and again from TearDown, because the registry outlives a test and one test
// puts HollowInput under the same name.
void RegisterStepInput() {
  KOVComponentRegistry::Instance().Register(
      "Input_stp", [] { return static_cast<KOVIExchangeInputDocument*>(new KOVStepInputDocument()); }, {"stp", "step"});
}

// Clears the options, the static properties and the report around each test, then runs the task
// with the real STEP input and the ComputingOutput converter. What differs between runs is the
// fixture, the two globals and the options.
class ValidationStep : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVStepTools::InitFlags(0);
    // Comes after InitFlags so that initialising the flags cannot undo it.
    KOVStepTools::SetImportGVP(1);
    KOVStepOptions::DeleteCurrentOptions();
    KOVDXGvp::ResetStatics();
    KOVResetStaticReport();
    // These values agree with gvp-items-mm.stp, so a test changes just what it wants to see
    // rejected.
    g_computed = Part(1000, 600, 5, 10);
    g_hostStatus = -1;
    RegisterStepInput();
    KOVComponentRegistry::Instance().Register(
        "PLMZ5", [] { return static_cast<KOVIExchangeOutputDocument*>(new ComputingOutput()); });
  }
  void TearDown() override {
    RegisterStepInput();
    KOVStepTools::InitFlags(0);
    KOVStepOptions::DeleteCurrentOptions();
    KOVDXGvp::ResetStatics();
    KOVResetStaticReport();
  }

  // A part of that volume and area whose centroid is (c, c, c) and whose box runs from 0 to top.
  static KOVDXGvp Part(double volume, double area, double c, double top) {
    const double centroid[3] = {c, c, c};
    KOVDXGvp gvp(volume, area, centroid);
    // The lower corner comes first, then the upper. Only the x of the upper corner follows top, so
    // a top of 10.5 instead of 10 moves that corner by 0.5.
    const double box[6] = {0, 0, 0, top, 10, 10};
    gvp.SetBoundingBox(box);
    return gvp;
  }

  static std::string Fixture(const char* name) { return std::string(RAVELIN_FIXTURES) + "/documents/" + name; }

  // Runs the task on the fixture; the task's GVP status, -2 when the run did not succeed.
  static int Run(const char* fixture) {
    KOVVar<KOVStepToZ5> task;
    task.Attach(new KOVStepToZ5());
    task->Initialize(KOVUnicodeString(Fixture(fixture)), nullptr);
    // Returns a number of its own for a failed run, since -1, 0 and 1 are all possible GVP
    // statuses: no check, agreement and disagreement.
    if (task->PerformDXTask() != S_OK || task->GetStatus() != 0) return -2;
    return task->GetGVPStatus();
  }

  static std::vector<KOVReport::PropertyCheck> Checks() { return StaticReport()->GetPropertyChecks(); }
};

}  // namespace

// The cases change one quantity at a time. A centroid of 6 instead of 5 on three axes lies
// sqrt(3), about 1.73 mm, away. A box corner moved by 0.3 stays within 0.35 mm, while 0.5 goes
// beyond it unless check mode 2 leaves the box out.
TEST_F(ValidationStep, ThePartIsComparedWithTheFilesOwnValues) {
  struct Case {
    const char* what;
    KOVDXGvp computed;
    int checkMode;
    int status;
    double boxDistance;  // -1: the box not compared
  } cases[] = {
      {"the file's values", Part(1000, 600, 5, 10), 0, 0, 0},
      {"volume 10 % off", Part(1100, 600, 5, 10), 0, 1, 0},
      {"centroid 1.7 mm off", Part(1000, 600, 6, 10), 0, 1, 0},
      {"box corner 0.5 mm off", Part(1000, 600, 5, 10.5), 0, 1, 0.5},
      {"box corner 0.3 mm off: within 0.35 mm", Part(1000, 600, 5, 10.3), 0, 0, 0.3},
      {"box corner 0.5 mm off, box not compared in check mode 2", Part(1000, 600, 5, 10.5), 2, 0, -1},
  };
  for (const Case& c : cases) {
    // Checks collect in the shared report, so without a reset for each case the count of one below
    // would not hold.
    KOVResetStaticReport();
    KOVDXGvp::ResetStatics();
    // The options must exist before Run, which picks up the current ones. For mode 0 none are
    // created, and they are deleted at the end of the case so that mode 2 does not carry over.
    if (c.checkMode) KOVStepOptions::CreateCurrentOptions(0)->SetGVPCheckMode(c.checkMode);
    g_computed = c.computed;
    EXPECT_EQ(Run("gvp-items-mm.stp"), c.status) << c.what;
    const auto checks = Checks();
    ASSERT_EQ(checks.size(), 1u) << c.what;
    // The two numbers run in opposite directions: a task status of 0 is an agreement of 1 in the
    // report, and 1 is an agreement of 0.
    EXPECT_EQ(checks[0].agreement, c.status == 0 ? 1 : 0) << c.what;
    ASSERT_EQ(checks[0].figures.size(), 12u);
    // The last of the twelve figures is the distance between the boxes, or -1 when the boxes were
    // not compared.
    EXPECT_NEAR(checks[0].figures[11], c.boxDistance, 1e-9) << c.what;
    EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("GVP")), c.status == 0 ? 1 : 0) << c.what;
    KOVStepOptions::DeleteCurrentOptions();
  }
}

// A comparison needs values from both sides. When one side is missing, the host's verdict is
// turned into the task's status: 1 becomes 0, 0 becomes 1, and -1 stays -1.
TEST_F(ValidationStep, WithoutAComparisonTheHostsStatusDecides) {
  struct Case {
    const char* what;
    const char* fixture;
    bool computedNothing;
    int hostStatus, status;
  } cases[] = {
      {"the file gives nothing, host agrees", "part_single.stp", false, 1, 0},
      {"the file gives nothing, host disagrees", "part_single.stp", false, 0, 1},
      {"the file gives nothing, no host status", "part_single.stp", false, -1, -1},
      {"the host computed nothing", "gvp-items-mm.stp", true, 0, 1},
  };
  for (const Case& c : cases) {
    KOVResetStaticReport();
    KOVDXGvp::ResetStatics();
    // A default-constructed KOVDXGvp stands for a host that computed nothing, while the file still
    // has its values.
    g_computed = c.computedNothing ? KOVDXGvp() : Part(1000, 600, 5, 10);
    g_hostStatus = c.hostStatus;
    EXPECT_EQ(Run(c.fixture), c.status) << c.what;
    EXPECT_TRUE(Checks().empty()) << c.what;
    // Still reported: the properties status and the closing empty line.
    const auto lines = StaticReport()->GetLines();
    // Two lines are needed because the next expectation reads the last but one.
    ASSERT_GE(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[lines.size() - 2].call, "PutMsgPropertiesStatus") << c.what;
    EXPECT_EQ(lines.back().text, "") << c.what;
  }
}

TEST_F(ValidationStep, ProductToPartMakesNoCheckAndAHollowInputFailsTheRun) {
  // With this flag set the task converts through the component "PrdTo3DPart". It gets the same
  // ComputingOutput, so values are available and the status -1 shows that the check was skipped,
  // not that there was nothing to compare.
  KOVStepTools::SetPrdTo3DPartAuthorized(1);
  KOVComponentRegistry::Instance().Register(
      "PrdTo3DPart", [] { return static_cast<KOVIExchangeOutputDocument*>(new ComputingOutput()); });
  EXPECT_EQ(Run("gvp-items-mm.stp"), -1);
  EXPECT_TRUE(Checks().empty());
  KOVStepTools::SetPrdTo3DPartAuthorized(0);

  // Replaces the STEP reader for the second half of the test; TearDown registers the real one
  // again.
  KOVComponentRegistry::Instance().Register("Input_stp",
                                            [] { return static_cast<KOVIExchangeInputDocument*>(new HollowInput()); });
  // Built by hand because Run would reduce every failure to -2, and the three separate results are
  // of interest here. The path needs no file, as HollowInput ignores it.
  KOVVar<KOVStepToZ5> task;
  task.Attach(new KOVStepToZ5());
  task->Initialize(KOVUnicodeString("/data/hollow.stp"), nullptr);
  EXPECT_EQ(task->PerformDXTask(), E_FAIL);
  EXPECT_EQ(task->GetStatus(), 1);
  // A failed run leaves 1, the status of a disagreement, and not the -1 of a run without a check.
  EXPECT_EQ(task->GetGVPStatus(), 1);
}

// The host gives an area of 600 in both cases, but the file has none, so the volume decides: 1000
// agrees and 1100, 10 % off, does not.
TEST_F(ValidationStep, AVolumeWithoutAnAreaIsStillCompared) {
  struct Case {
    double volume;
    int status;
  } cases[] = {{1000, 0}, {1100, 1}};
  for (const Case& c : cases) {
    KOVResetStaticReport();
    KOVDXGvp::ResetStatics();
    g_computed = Part(c.volume, 600, 5, 10);
    EXPECT_EQ(Run("gvp-part-volume.stp"), c.status) << c.volume;
    const auto checks = Checks();
    ASSERT_EQ(checks.size(), 1u);
    // The recorded check keeps the values read from the file, so this confirms which of them were
    // there to be compared.
    EXPECT_TRUE(checks[0].file.HasVolume());
    EXPECT_FALSE(checks[0].file.HasArea());
  }
}
