// The import task through the stand-in host, on a stand-in input document: options, orientation, status and failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVDXGvp.h"
#include "KOVError.h"
#include "KOVHostCreatedDocument.h"
#include "KOVHostLogFile.h"
#include "KOVHostOutputDocument.h"
#include "KOVIExchangeDocumentOrientation.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIResolvedInputFilter.h"
#include "KOVLogFileFactory.h"
#include "KOVQivStepSettingCtrl.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptions.h"
#include "KOVStepToZ5.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"
#include "TestSupport.h"

namespace {

using Pairs = std::vector<std::string>;  // "name=value"

// What the stand-in input document was told, and how it answers.
struct InputScript {
  // S_FALSE counts as success for the SUCCEEDED macro, but the task is expected to treat it as a
  // failed open, so tests can set it here as well as the E_ codes.
  HRESULT initResult = S_OK;
  // False makes QueryInterface refuse the orientation interface, which imitates a document that
  // cannot tell its orientation.
  bool answersOrientation = true;
  KOVIExchangeDocumentOrientation::Orientation code = KOVIExchangeDocumentOrientation::OrientationZUp;
  Pairs options;
  size_t optionsAtInit = 0;  // how many options the document had been given when it was initialised
  std::string initPath;
  std::string component;
  int closes = 0;
};
// The task creates its input document through the registry, so a test has no pointer to it and
// talks to it through this global. SetUp replaces it whole; a test that runs several tasks without
// a new SetUp keeps adding to the same options and closes.
InputScript g_input;

class ScriptedInput : public KOVIExchangeInputDocument, public KOVIExchangeDocumentOrientation {
 public:
  // Records the registry name this instance was created under, which is how a test learns which
  // input component the task chose. A later instance overwrites it.
  explicit ScriptedInput(std::string component) { g_input.component = std::move(component); }
  KOVBaseUnknown* GetImpl(int) override { return this; }
  HRESULT QueryInterface(const KOVIID& iid, void** out) override {
    // The refusal follows the COM rule: the out pointer is nulled and E_NOINTERFACE returned.
    // Other interface ids, and this one when it is answered, go to the shared helper.
    if (iid == KOVIExchangeDocumentOrientation::ClassIID() && !g_input.answersOrientation) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return KOVQueryInterfaceOf<ScriptedInput, KOVIExchangeInputDocument, KOVIExchangeDocumentOrientation>(this, iid, out);
  }
  HRESULT Initialize(const KOVUnicodeString& path) override {
    g_input.initPath = path.str();
    // The count is taken at the moment of opening, before the scripted result is returned, so it
    // is recorded even for an open that fails. Options set afterwards would make it smaller than
    // options.size().
    g_input.optionsAtInit = g_input.options.size();
    return g_input.initResult;
  }
  HRESULT GetRepresentation(const KOVUnicodeString&, KOVIExchangeRepresentation_var& r) override {
    r = nullptr;
    return S_FALSE;
  }
  HRESULT GetDocumentPATH(KOVUnicodeString& p) override {
    p = KOVUnicodeString(g_input.initPath);
    return S_OK;
  }
  HRESULT GetDocumentURL(KOVUnicodeString&) override { return S_OK; }
  HRESULT GetDocumentDescription(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT SetLogError(KOVIExchangeLogError*) override { return S_OK; }
  HRESULT Close() override {
    ++g_input.closes;
    return S_OK;
  }
  // Pairs are kept in call order with duplicates, so tests can compare the whole list and notice a
  // changed order or a repeated option.
  HRESULT SetOption(const KOVUnicodeString& n, const KOVUnicodeString& v) override {
    g_input.options.push_back(n.str() + "=" + v.str());
    return S_OK;
  }
  HRESULT GetDocumentOrientation(Orientation& o) override {
    o = g_input.code;
    return S_OK;
  }
};

// An output document whose conversion fails, throws the platform's error, or finds no memory.
int g_outputCloses = 0;
// The values differ in how control leaves Convert: Fails returns normally with a result other than
// S_OK, while the other two leave by an exception and so test the task's cleanup after unwinding.
enum class Breaks { Fails, Throws, RunsOutOfMemory };
class BrokenOutput : public KOVIExchangeOutputDocument {
  KOV_IMPLEMENTS(BrokenOutput, KOVIExchangeOutputDocument)
 public:
  explicit BrokenOutput(Breaks how) : _how(how) {}
  HRESULT Initialize() override { return S_OK; }
  HRESULT SetConversionOptions(const KOVListValKOVUnicodeString&, const KOVListValKOVUnicodeString&) override {
    return S_OK;
  }
  HRESULT Convert(const KOVIExchangeInputDocument_var&) override {
    if (_how == Breaks::Throws) KOVError("conversion broke").Throw(__FILE__, __LINE__);
    // Thrown by hand, so the out-of-memory path runs without using up any memory.
    if (_how == Breaks::RunsOutOfMemory) throw std::bad_alloc();
    // The value 1 equals S_FALSE, so a task that tested the result only with SUCCEEDED would take
    // this conversion for a good one.
    return 1;
  }
  HRESULT Close() override {
    // Counted in a global because the task owns the creation of the output document and the test
    // does not see the instance.
    ++g_outputCloses;
    return S_OK;
  }
  HRESULT SetLogError(KOVIExchangeLogError*) override { return S_OK; }

 private:
  Breaks _how;
};

// The factory runs later, when the task asks for the component, so the name is copied into a
// string that the lambda holds by value. The cast fixes the lambda's return type to the interface
// pointer. Registering a name again replaces its factory, which tests use to swap in a broken
// document and to put this one back.
void RegisterHostOutput(const char* name) {
  std::string n = name;
  KOVComponentRegistry::Instance().Register(
      n, [n] { return static_cast<KOVIExchangeOutputDocument*>(new KOVHostOutputDocument(n)); });
}

// The variables cleared around each test. A variable that a test sets but that is absent from this
// list would stay set for the tests that follow, and the spelling must match the one passed to
// Env.
const char* kEnv[] = {"KOVDXStepParserLight",        "KOVDXAcitveStepFileCleaner",  "KOVDXCallStepCleanerIfError",
                      "KOVDXOldOptimizeOptions",     "KOVDXUsedVURNOptimizeOptions", "KOVDXNoSimplifyInDefaultMode",
                      "KOVDX_DISABLE_INTCURVE",      "KOVDX_Import_Lifecycle_STEP", "KOVDXSTEPPVNGenericNaming",
                      "KOVSTEPXML_WITH_TORVDOC",     "KOVDXComputeGVP",             "KOVDXSTEPImportWithYUpOrientation"};

class ImportTask : public ::testing::Test {
 protected:
  // Brings process-wide state back to a known start: environment, cached flags, current options,
  // settings and registry. Several tests also call it by hand between their cases.
  void SetUp() override {
    for (const char* v : kEnv) ::unsetenv(v);
    // Must come after the variables are unset, because it caches what the environment holds at
    // this moment.
    KOVStepToZ5::ReadLoadTimeValues();
    KOVStepTools::InitFlags(0);
    KOVStepOptions::DeleteCurrentOptions();
    KOVQivStepSettingCtrl::ResetSettings();
    g_input = InputScript{};
    g_outputCloses = 0;
    // The three input names share one class; each factory passes its own name on, so
    // g_input.component tells them apart.
    for (const char* name : {"Input_stp", "stpimpxml", "STEPInputDocLight"}) {
      std::string n = name;
      KOVComponentRegistry::Instance().Register(
          n, [n] { return static_cast<KOVIExchangeInputDocument*>(new ScriptedInput(n)); });
    }
    for (const char* name : {"PLMZ5", "PrdTo3DPart", "PLMZ5_Kinematic", "PLMZ5_Mechanism"}) RegisterHostOutput(name);
    // The factory captures the fixture and leaves the newest log in _log. A run asks for a log of
    // its own, so after two runs _log shows the second one.
    KOVSetLogFileFactory([this](const KOVUnicodeString&, int) -> KOVIExchangeLogError* {
      auto* log = new KOVHostLogFile("");
      _log = log;
      return log;
    });
  }
  void TearDown() override {
    // The installed factory holds a pointer to this fixture, so it has to go before the fixture is
    // destroyed.
    KOVSetLogFileFactory(nullptr);
    // Gives this name back its real class with its file extensions, since the registry outlives
    // the test. It also repairs the registry after a test that unregistered the name.
    KOVComponentRegistry::Instance().Register(
        "Input_stp", [] { return static_cast<KOVIExchangeInputDocument*>(new KOVStepInputDocument()); }, {"stp", "step"});
    for (const char* v : kEnv) ::unsetenv(v);
    KOVStepToZ5::ReadLoadTimeValues();
    KOVStepTools::InitFlags(0);
    KOVStepOptions::DeleteCurrentOptions();
    KOVQivStepSettingCtrl::ResetSettings();
  }

  static void Env(const char* name, const char* value) {
    ::setenv(name, value, 1);
    // Setting the variable alone is not enough: the task works from cached load-time values, so
    // they are read again here.
    KOVStepToZ5::ReadLoadTimeValues();
  }

  // Runs a new task on path; answers its result.
  HRESULT Run(KOVVar<KOVStepToZ5>& task, const std::string& path = "/data/sample.stp") {
    // An empty task is created and initialised on path. A task that is already set is run as it
    // stands and path is ignored, which lets a test prepare a task first or run the same one
    // twice.
    if (!task) {
      task.Attach(new KOVStepToZ5());
      task->Initialize(KOVUnicodeString(path), nullptr);
    }
    return task->PerformDXTask();
  }

  // The options the output document received, from the created document.
  static Pairs Received(const KOVVar<KOVStepToZ5>& task) {
    // The order of the options is kept. The list is empty when there is no created document or
    // when it is of another class, so tests that look for absent options first check that the run
    // succeeded.
    Pairs out;
    KOVBaseUnknown_var created = task->GetCreatedDocument();
    auto* doc = created ? dynamic_cast<KOVHostCreatedDocument*>(created.get()) : nullptr;
    if (!doc) return out;
    for (const auto& [n, v] : doc->GetRecord()->options) out.push_back(n + "=" + v);
    return out;
  }
  static std::string OutputName(const KOVVar<KOVStepToZ5>& task) {
    KOVBaseUnknown_var created = task->GetCreatedDocument();
    auto* doc = created ? dynamic_cast<KOVHostCreatedDocument*>(created.get()) : nullptr;
    return doc ? doc->GetRecord()->outputDocument : std::string();
  }

  KOVVar<KOVHostLogFile> _log;
};

// The healing rows expected while the optimisation variables and the tolerance settings are
// untouched. Cases that change either write their own rows or leave these out.
const Pairs kHealingDefault = {"XHealingMode=OnCheckError", "SimplifyMode=IfXHealing", "TopGeoSimplifyMode=IfXHealing",
                               "XHealingAndSimplifyToleranceFactor=1"};

// Joins the parts in the order given. The result is compared as an exact sequence, so the order of
// the arguments is part of the expectation.
Pairs Join(std::initializer_list<Pairs> parts) {
  Pairs out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// These rows lead the list as long as annotations are imported, which is the state after
// InitFlags(0). Most cases switch annotations off to keep their lists short.
const Pairs kAnnotations = {"3D_annotations=True", "3D_annotations_AffectedGeometryVP=True",
                            "EdgesTrackerMode=OnlyWhenPVN"};
const Pairs kRanges = {"eXtremeRangeMode=Support_OutputChoice", "eXtremeRangeLimitation=Support_OnlySmallOrLarge"};
const Pairs kTail = {"Process_Custom_Types=True"};

// Each case compares the complete list, so an option that is added, dropped or moved in the task
// fails here and the expected lists must be updated with it.
TEST_F(ImportTask, ConversionOptionsFollowSwitchesEnvironmentAndSettings) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    Pairs expected;
  };
  // Creating the current options is itself a condition under test: the first case never calls this
  // and so runs with no STEP options at all.
  auto options = [] { return KOVStepOptions::CreateCurrentOptions(0); };
  const std::vector<Case> cases = {
      {"ordinary import without STEP options", [] {},
       Join({kAnnotations, {"Lod_in_tess_mode=False"}, kHealingDefault, kRanges,
             {"IntCurveFromMergedCurveMode=True", "Cycle_Detection=True", "GeometricModelerReader=VURN_MWZ_STEP"}, kTail,
             {"ExchangeMultiVersions=True"}})},
      {"product to part hides the annotation rows",
       [] {
         // Annotations are still switched on here; the product-to-part mode alone is what removes
         // their rows.
         KOVStepTools::SetPrdTo3DPartAuthorized(1);
         KOVStepTools::SetPreferedTessRep(1);
       },
       Join({{"ProductTo3DPart=True", "StepImportTessPrefered=True", "Lod_in_tess_mode=False"}, kHealingDefault, kRanges,
             {"IntCurveFromMergedCurveMode=True", "Cycle_Detection=True", "GeometricModelerReader=VURN_MWZ_STEP"}, kTail,
             {"ExchangeMultiVersions=True"}})},
      {"STEP options: polyhedra, persistence, kinematic motion; AVP only for XML",
       [&] {
         KOVStepTools::SetAnnotationsImported(0);
         KOVStepOptions* o = options();
         o->SetPolyhedralAllowed(true);
         o->SetActiveSTEPPersistenceMode(1);
         // Zero is a request and not an off switch: it brings ExchangeKinematicMotion=True, a row
         // that is absent when no options exist.
         o->SetKinematicImportRequested(0);
         o->SetAssemblyPropertiesRequested(1);
       },
       Join({{"Lod_in_tess_mode=False", "VURN_Meshdata_Import=True"}, kHealingDefault, kRanges,
             {"IntCurveFromMergedCurveMode=True", "Cycle_Detection=True", "Persistence_Mode=True",
              "GeometricModelerReader=VURN_MWZ_STEP"},
             kTail, {"ExchangeKinematicMotion=True", "ExchangeMultiVersions=True"}})},
      {"environment switches",
       [] {
         KOVStepTools::SetAnnotationsImported(0);
         Env("KOVDXOldOptimizeOptions", "1");
         // An empty value is enough: being defined is what drops the IntCurveFromMergedCurveMode
         // row.
         Env("KOVDX_DISABLE_INTCURVE", "");
         Env("KOVDXSTEPPVNGenericNaming", "1");
         Env("KOVSTEPXML_WITH_TORVDOC", "1");
         Env("KOVDXComputeGVP", "1");
       },
       Join({{"Lod_in_tess_mode=False"}, kRanges, {"Cycle_Detection=True", "GeometricModelerReader=VURN_MWZ_STEP"}, kTail,
             {"EnableGenericNaming=True", "PersistentIDMode=Persistent_ID_Tolerant", "ExchangeMultiVersions=True",
              "VURN_INIT_TORV_GENERIC_INPUTDOCUMENT=True", "VURN_STEP_MODE=True"}})},
      {"healing by factor, no simplification by default",
       [] {
         KOVStepTools::SetAnnotationsImported(0);
         Env("KOVDXUsedVURNOptimizeOptions", "1");
         Env("KOVDXNoSimplifyInDefaultMode", "1");
         KOVQivStepSettingCtrl::SetToleranceMode(1);
         // Tolerance mode 1 takes the factor from the settings, but 4 is below the accepted range,
         // so the expected row says 5.
         KOVQivStepSettingCtrl::SetToleranceFactor(4);
       },
       Join({{"Lod_in_tess_mode=False", "Optimization_Tolerance=Resolution", "XHealingMode=OnCheckError",
              "SimplifyMode=IfXHealing", "XHealingAndSimplifyToleranceFactor=5"},
             kRanges,
             {"IntCurveFromMergedCurveMode=True", "Cycle_Detection=True", "GeometricModelerReader=VURN_MWZ_STEP"}, kTail,
             {"ExchangeMultiVersions=True"}})},
      {"lifecycle from the environment, any letter case",
       [] {
         KOVStepTools::SetAnnotationsImported(0);
         // The odd capitals show that the comparison ignores case, while the option handed over
         // has the fixed spelling Update.
         Env("KOVDX_Import_Lifecycle_STEP", "upDate");
       },
       Join({{"Lod_in_tess_mode=False"}, kHealingDefault, kRanges,
             {"IntCurveFromMergedCurveMode=True", "Cycle_Detection=True", "GeometricModelerReader=VURN_MWZ_STEP",
              "VURN_LIFECYCLE=VURN_LIFECYCLE_LA", "VURN_LIFECYCLE_MODE=Update"},
             kTail, {"ExchangeMultiVersions=True"}})},
      {"lifecycle variable defined but empty",
       [] {
         KOVStepTools::SetAnnotationsImported(0);
         // Defined but empty differs from undefined: the VURN_LIFECYCLE row still appears, but
         // without a mode row after it.
         Env("KOVDX_Import_Lifecycle_STEP", "");
       },
       Join({{"Lod_in_tess_mode=False"}, kHealingDefault, kRanges,
             {"IntCurveFromMergedCurveMode=True", "Cycle_Detection=True", "GeometricModelerReader=VURN_MWZ_STEP",
              "VURN_LIFECYCLE=VURN_LIFECYCLE_LA"},
             kTail, {"ExchangeMultiVersions=True"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest calls these two once around the whole test, so the loop calls them itself to keep
    // one case's variables and flags out of the next. The setup must follow SetUp, which would
    // otherwise erase it.
    TearDown();
    SetUp();
    c.setup();
    KOVVar<KOVStepToZ5> task;
    ASSERT_EQ(Run(task), S_OK);
    EXPECT_EQ(Received(task), c.expected);
  }
}

TEST_F(ImportTask, ToleranceFactorIsClampedAndNeedsAnAnsweredMode) {
  struct Case {
    std::optional<std::int16_t> mode, factor;
    const char* expected;  // value of XHealingAndSimplifyToleranceFactor, or null when absent
  };
  // In mode 1 a factor from 5 to 100 is kept, and one outside the range or unanswered becomes 5,
  // so 101 gives 5 and not the nearer bound 100. Mode 0 gives 1 whatever the factor is. With no
  // mode, or with mode 2, the option is absent.
  const Case cases[] = {{1, 4, "5"},   {1, 5, "5"}, {1, 100, "100"}, {1, 101, "5"}, {1, std::nullopt, "5"},
                        {1, 42, "42"}, {0, 42, "1"}, {std::nullopt, 42, nullptr}, {2, 42, nullptr}};
  for (const Case& c : cases) {
    // Both settings are written in each round, so no value is left over from the previous case and
    // no new SetUp is needed.
    KOVQivStepSettingCtrl::SetToleranceMode(c.mode);
    KOVQivStepSettingCtrl::SetToleranceFactor(c.factor);
    KOVVar<KOVStepToZ5> task;
    ASSERT_EQ(Run(task), S_OK);
    std::string found;
    // The search with rfind at position 0 matches only at the start of the pair. If nothing
    // matches, found stays empty, which stands for an absent option in the comparison below.
    for (const auto& p : Received(task))
      if (p.rfind("XHealingAndSimplifyToleranceFactor=", 0) == 0) found = p.substr(p.find('=') + 1);
    EXPECT_EQ(found, c.expected ? c.expected : "") << "mode " << (c.mode ? *c.mode : -1);
  }
}

TEST_F(ImportTask, HealingOptionsNeedTheSettingsComponent) {
  // Without the component the run must still succeed and simply leave out the healing rows.
  KOVComponentRegistry::Instance().Unregister("KOVQivStepSettingCtrl");
  KOVVar<KOVStepToZ5> task;
  ASSERT_EQ(Run(task), S_OK);
  for (const auto& p : Received(task)) EXPECT_NE(p.rfind("XHealing", 0), 0u) << p;
  // SetUp and TearDown do not register this component, so the test has to put it back for the
  // tests after it.
  KOVComponentRegistry::Instance().Register("KOVQivStepSettingCtrl", [] {
    return static_cast<KOVIQivStepSettingAtt*>(new KOVQivStepSettingCtrl());
  });
}

TEST_F(ImportTask, LifecycleFlagsDecideTheModeAndKeepAnEmptyValue) {
  struct Case {
    unsigned char update, revision;
    const char* value;
    Pairs expected;
  };
  // Revision wins when both flags are set, and with neither flag the value is dropped. An empty
  // value is still handed over when a flag is set, as the pair that ends in the equals sign.
  const Case cases[] = {
      {1, 0, "", {"VURN_LIFECYCLE=", "VURN_LIFECYCLE_MODE=Update"}},
      {0, 1, "LC7", {"VURN_LIFECYCLE=LC7", "VURN_LIFECYCLE_MODE=Revision"}},
      {1, 1, "LC8", {"VURN_LIFECYCLE=LC8", "VURN_LIFECYCLE_MODE=Revision"}},
      {0, 0, "ignored", {}},
  };
  for (const Case& c : cases) {
    KOVVar<KOVStepToZ5> task;
    // The task is built here because Run would otherwise create a fresh one without these
    // parameters.
    task.Attach(new KOVStepToZ5());
    task->Initialize(KOVUnicodeString("/data/a.stp"), nullptr);
    unsigned char u = c.update, r = c.revision;
    KOVUnicodeString v(c.value);
    EXPECT_EQ(task->SetParameters(u, r, v), S_OK);
    ASSERT_EQ(Run(task), S_OK);
    Pairs got;
    // The prefix also matches VURN_LIFECYCLE_MODE, so both rows are collected in the order they
    // were received.
    for (const auto& p : Received(task))
      if (p.rfind("VURN_LIFECYCLE", 0) == 0) got.push_back(p);
    EXPECT_EQ(got, c.expected) << c.value;
  }
}

TEST_F(ImportTask, YUpOrientationByLoadTimeValueAndDocumentCode) {
  using O = KOVIExchangeDocumentOrientation;
  struct Case {
    const char* env;  // null: undefined
    bool answers;
    O::Orientation code;
    bool displayAxis;
    std::vector<std::string> log;
  };
  const std::string disable = "KOVDXSTEPImportWithYUpOrientation=0 Disable YUp Orientation";
  const std::string force = "KOVDXSTEPImportWithYUpOrientation=1 Force YUp Orientation";
  const std::string set = "Set YUp Orientation";
  // The value 0 blocks the rotation even for a Y-up document. The value 1 forces it for a Z-up
  // one, but the document must still answer the orientation interface: without it the force line
  // is logged and no rotation follows. An undefined variable, or another value such as 7, leaves
  // the decision to the document's code.
  const Case cases[] = {
      {"0", true, O::OrientationYUp, false, {disable}},
      {"1", true, O::OrientationZUp, true, {force, set}},
      {"1", false, O::OrientationYUp, false, {force}},
      {nullptr, true, O::OrientationYUp, true, {set}},
      {nullptr, true, O::OrientationZUp, false, {}},
      {"7", true, O::OrientationYUp, true, {set}},
  };
  for (const Case& c : cases) {
    if (c.env) Env("KOVDXSTEPImportWithYUpOrientation", c.env);
    else {
      ::unsetenv("KOVDXSTEPImportWithYUpOrientation");
      // Env can only define a variable, so this branch has to refresh the cached values itself;
      // otherwise the previous case's value would still count.
      KOVStepToZ5::ReadLoadTimeValues();
    }
    g_input.answersOrientation = c.answers;
    g_input.code = c.code;
    KOVVar<KOVStepToZ5> task;
    ASSERT_EQ(Run(task), S_OK);
    Pairs got = Received(task);
    // The rotation is expected as the last option, so one in any other place counts as missing.
    // The test for an empty list guards the call to back().
    EXPECT_EQ(!got.empty() && got.back() == "DisplayAxis=RotateZXY", c.displayAxis) << (c.env ? c.env : "unset");
    ASSERT_TRUE(_log);
    std::vector<std::string> lines;
    // The log may hold other lines, so only those about the orientation are compared, in order.
    for (const auto& l : _log->GetLines())
      if (l.find("YUp") != std::string::npos) lines.push_back(l);
    EXPECT_EQ(lines, c.log) << (c.env ? c.env : "unset");
  }
}

TEST_F(ImportTask, SuccessfulRunHandsOverOptionsAndKeepsTheCreatedDocument) {
  KOVStepOptions* options = KOVStepOptions::CreateCurrentOptions(0);
  options->SetGVPTolerance(0, 2.5);
  KOVVar<KOVStepToZ5> task;
  ASSERT_EQ(Run(task, "/data/v1.2/bracket.stp"), S_OK);
  // The prefix is the file name without directory and extension. The path has a dot in its
  // directory, v1.2, to show that only the dot in the last part counts.
  EXPECT_EQ(options->GetPrefixForDgc(), "bracket");
  double relative = 0, absolute = 0;
  KOVDXGvp::GetTolerances(relative, absolute);
  EXPECT_EQ(relative, 2.5);  // the option's value
  EXPECT_EQ(absolute, 1.0);  // the preset the options did not overwrite
  EXPECT_EQ(task->GetStatus(), 0);
  EXPECT_EQ(task->GetGVPStatus(), -1);
  EXPECT_TRUE(task->GetCreatedDocument());
  EXPECT_EQ(OutputName(task), "PLMZ5");
  EXPECT_EQ(g_input.component, "Input_stp");
  EXPECT_EQ(g_input.initPath, "/data/v1.2/bracket.stp");
  // This option reaches the input document even though the test asked for none.
  EXPECT_EQ(g_input.options, Pairs{"VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE=TRUE"});
  EXPECT_EQ(g_input.closes, 1);
  ASSERT_TRUE(_log);
  EXPECT_EQ(_log->CloseCount(), 1);
}

TEST_F(ImportTask, InputDocumentAndOutputDocumentByPathAndSwitches) {
  struct Case {
    const char* path;
    std::function<void()> setup;
    const char* input;
    const char* output;
  };
  // A kinematic request changes the output document only for the XML extensions stpx and stpxZ: 0
  // selects PLMZ5_Kinematic and 1 selects PLMZ5_Mechanism, while the same request on a .stp path
  // keeps PLMZ5. The light parser takes precedence over stpimpxml. The path /d/stpx has no dot, so
  // its name is not read as an extension.
  const Case cases[] = {
      {"/d/a.stpx", [] { KOVStepOptions::CreateCurrentOptions(0)->SetKinematicImportRequested(0); }, "stpimpxml",
       "PLMZ5_Kinematic"},
      {"/d/a.stpxZ", [] { KOVStepOptions::CreateCurrentOptions(0)->SetKinematicImportRequested(1); }, "stpimpxml",
       "PLMZ5_Mechanism"},
      {"/d/a.stp", [] { KOVStepOptions::CreateCurrentOptions(0)->SetKinematicImportRequested(0); }, "Input_stp", "PLMZ5"},
      {"/d/a.stpx", [] { Env("KOVDXStepParserLight", "1"); }, "STEPInputDocLight", "PLMZ5"},
      {"/d/stpx", [] {}, "Input_stp", "PLMZ5"},
      {"/d/a.stp", [] { KOVStepTools::SetPrdTo3DPartAuthorized(1); }, "Input_stp", "PrdTo3DPart"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.setup();
    KOVVar<KOVStepToZ5> task;
    ASSERT_EQ(Run(task, c.path), S_OK) << c.path;
    EXPECT_EQ(g_input.component, c.input) << c.path;
    EXPECT_EQ(OutputName(task), c.output) << c.path;
  }
}

TEST_F(ImportTask, FileCleanerOptionsReachTheInputDocument) {
  Env("KOVDXAcitveStepFileCleaner", "1");
  Env("KOVDXCallStepCleanerIfError", "1");
  KOVVar<KOVStepToZ5> task;
  ASSERT_EQ(Run(task), S_OK);
  // The extra parentheses keep the macro from splitting its arguments at the commas, because the
  // preprocessor does not see braces as grouping.
  EXPECT_EQ(g_input.options, (Pairs{"CallFileCleanerIfError=yes", "NameOfFileCleaner=STEPFileCleaner",
                                    "VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE=TRUE"}));
}

TEST_F(ImportTask, HostOptionsReachTheInputDocumentBeforeItOpensTheFile) {
  Env("KOVDXAcitveStepFileCleaner", "1");
  KOVVar<KOVStepToZ5> task;
  task.Attach(new KOVStepToZ5());
  task->Initialize(KOVUnicodeString("/data/sample.stp"), nullptr);
  // Added before Run, which leaves a prepared task as it is. The expected order is cleaner
  // options, then these in the order added, then the multiroot option.
  task->AddInputDocumentOption(KOVUnicodeString("PurePartWanted"), KOVUnicodeString("TRUE"));
  task->AddInputDocumentOption(KOVUnicodeString("STP_to_PDM_Mode"), KOVUnicodeString("1"));
  ASSERT_EQ(Run(task), S_OK);
  EXPECT_EQ(g_input.options, (Pairs{"NameOfFileCleaner=STEPFileCleaner", "PurePartWanted=TRUE", "STP_to_PDM_Mode=1",
                                    "VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE=TRUE"}));
  // Equal counts mean that no option arrived after Initialize, when the file would already have
  // been opened without it.
  EXPECT_EQ(g_input.optionsAtInit, g_input.options.size());
  // The pairs are the input document's, not conversion options of the output document.
  const Pairs received = Received(task);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(received.empty());
  for (const std::string& pair : received) EXPECT_EQ(pair.rfind("PurePartWanted", 0), std::string::npos) << pair;
}

TEST_F(ImportTask, InputThatDoesNotOpenFailsTheRunBeforeAnyOutputDocument) {
  for (HRESULT init : {S_FALSE, E_FAIL, E_UNEXPECTED}) {
    g_input.initResult = init;
    g_outputCloses = 0;
    // This output document counts its closes, so a task that went on to create and close one after
    // the failed open would show up in g_outputCloses.
    KOVComponentRegistry::Instance().Register(
        "PLMZ5", [] { return static_cast<KOVIExchangeOutputDocument*>(new BrokenOutput(Breaks::Fails)); });
    KOVVar<KOVStepToZ5> task;
    EXPECT_EQ(Run(task), E_FAIL) << init;
    EXPECT_EQ(task->GetStatus(), 1);
    EXPECT_EQ(g_outputCloses, 0);
    ASSERT_TRUE(_log);
    EXPECT_EQ(_log->CloseCount(), 1);
  }
  // A missing input component must end like a file that does not open. TearDown registers the name
  // again.
  KOVComponentRegistry::Instance().Unregister("Input_stp");
  KOVVar<KOVStepToZ5> task;
  EXPECT_EQ(Run(task), E_FAIL);
  EXPECT_EQ(task->GetStatus(), 1);
}

TEST_F(ImportTask, FailedOrThrowingConversionIsAFailureAndClosesEverything) {
  struct Case {
    const char* what;
    Breaks how;
    HRESULT result;
    int outOfMemoryMessages;
  } cases[] = {{"fails", Breaks::Fails, E_FAIL, 0},
               {"throws", Breaks::Throws, E_FAIL, 0},
               {"runs out of memory", Breaks::RunsOutOfMemory, E_OUTOFMEMORY, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KOVVar<KOVStepToZ5> task;
    // The same task is used for both runs, so that the second, failing one has an earlier result
    // it could lose.
    ASSERT_EQ(Run(task), S_OK);  // a first run leaves a created document
    KOVBaseUnknown_var first = task->GetCreatedDocument();
    ASSERT_TRUE(first);
    const Breaks how = c.how;
    KOVComponentRegistry::Instance().Register(
        "PLMZ5", [how] { return static_cast<KOVIExchangeOutputDocument*>(new BrokenOutput(how)); });
    // Both counters and the messages are cleared after the good run, so the checks below see the
    // second run alone.
    g_outputCloses = 0;
    g_input.closes = 0;
    GetStepTrace()->Clear();
    KOVResetExchangeErr();
    HRESULT hr = Run(task);
    EXPECT_EQ(hr, c.result);
    EXPECT_EQ(task->GetStatus(), 1);
    // The output document is closed once however Convert ends, by return or by exception.
    EXPECT_EQ(g_outputCloses, 1);
    ASSERT_TRUE(_log);
    EXPECT_EQ(_log->CloseCount(), 1);
    // A failed run leaves the document of the earlier good run in place.
    EXPECT_EQ(task->GetCreatedDocument(), first);
    // The trace line belongs to the platform's error alone; a failed result and a lack of memory
    // do not write it.
    EXPECT_EQ(GetStepTrace()->Contains("<E> Exception capturee dans KOVStepToZ5::PerformDXTask"),
              c.how == Breaks::Throws);
    // The input document's Close is expected once when Convert returns and not at all when it
    // throws.
    EXPECT_EQ(g_input.closes, c.how == Breaks::Fails ? 1 : 0);
    const auto told = MessagesWithKey("KOVStepMsg.Imp.OutOfMemory");
    ASSERT_EQ(static_cast<int>(told.size()), c.outOfMemoryMessages);
    if (!told.empty()) {
      EXPECT_EQ(told[0].parameters, std::vector<std::string>{"/data/sample.stp"});
    }
    // The next case starts with a run that must succeed, so the working output document goes back
    // under this name.
    RegisterHostOutput("PLMZ5");
  }
}

TEST_F(ImportTask, ConversionOptionListsOfDifferentLengthsAreRefused) {
  KOVVar<KOVStepToZ5> task;
  task.Attach(new KOVStepToZ5());
  task->Initialize(KOVUnicodeString("/data/a.stp"), nullptr);
  KOVListValKOVUnicodeString names, values, one;
  names.Append(KOVUnicodeString("HostOption"));
  names.Append(KOVUnicodeString("Other"));
  one.Append(KOVUnicodeString("x"));
  // Two names against one value: the call is refused as a whole, and both lists stay empty with no
  // partial pair left behind.
  EXPECT_EQ(task->AddConversionOptions(names, one), E_INVALIDARG);
  EXPECT_EQ(task->GetOptionNames().Size(), 0);
  EXPECT_EQ(task->GetOptionValues().Size(), 0);
  values.Append(KOVUnicodeString("1"));
  values.Append(KOVUnicodeString("2"));
  EXPECT_EQ(task->AddConversionOptions(names, values), S_OK);
  ASSERT_EQ(Run(task), S_OK);
  Pairs first = Received(task);
  ASSERT_GE(first.size(), 3u);
  // Options added by the host come ahead of the ones the task works out itself.
  EXPECT_EQ(first[0], "HostOption=1");
  EXPECT_EQ(first[1], "Other=2");
  // The lists keep growing over runs: the second run hands over the first run's options again.
  ASSERT_EQ(Run(task), S_OK);
  Pairs second = Received(task);
  // With n options in the first run, 2 of them from the host, the second run hands over those n
  // again and adds its own n - 2. For n = 10 that makes 18.
  ASSERT_EQ(second.size(), 2 * first.size() - 2);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
}

TEST_F(ImportTask, ResolvedFilterMustAnswerItsInterface) {
  KOVVar<KOVStepToZ5> task;
  task.Attach(new KOVStepToZ5());
  EXPECT_EQ(task->SetResolvedInputFilter(nullptr), E_INVALIDARG);
  KOVVar<KOVHostLogFile> notAFilter;
  notAFilter.Attach(new KOVHostLogFile(""));
  // A null filter is a bad argument, while an object that lacks the filter interface is a failure,
  // so the two cases answer with different codes.
  EXPECT_EQ(task->SetResolvedInputFilter(notAFilter.get()), E_FAIL);
  EXPECT_EQ(KOVStepToZ5::CreateItself(), nullptr);
}

}  // namespace
