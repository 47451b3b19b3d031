// Current STEP options and the conversion-option singleton: lifetime, defaults and settable answers.
#include <gtest/gtest.h>

#include "KOVReport.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"

namespace {
// Both the options slot and the singleton are static, so a value left behind would reach the next
// test. Tests that start by expecting nullptr depend on this clean-up, which gtest runs even after
// a failed ASSERT.
class StepOptionsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Some tests have already emptied the slot by this point, so deleting must also work when
    // nothing is set.
    KOVStepOptions::DeleteCurrentOptions();
    KOVStepOptionsFromVURN::DeleteInstance();
  }
};

TEST_F(StepOptionsTest, CurrentOptionsAreCreatedOnceAndDeleted) {
  EXPECT_EQ(KOVStepOptions::GetCurrentOptions(), nullptr);
  KOVStepOptions* made = KOVStepOptions::CreateCurrentOptions(0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(KOVStepOptions::GetCurrentOptions(), made);
  // A second create hands back the object already in the slot, so pointers held by earlier callers
  // stay valid.
  EXPECT_EQ(KOVStepOptions::CreateCurrentOptions(0), made);
  KOVStepOptions::DeleteCurrentOptions();
  EXPECT_EQ(KOVStepOptions::GetCurrentOptions(), nullptr);
}

TEST_F(StepOptionsTest, CallerOwnedOptionsStayWithTheCaller) {
  KOVStepOptions mine;
  // The object lives on the stack, so the slot may only borrow it. Deleting the current options
  // must clear the pointer without freeing what it points to.
  KOVStepOptions::SetCurrentOptions(&mine);
  EXPECT_EQ(KOVStepOptions::CreateCurrentOptions(0), &mine);
  KOVStepOptions::DeleteCurrentOptions();
  EXPECT_EQ(KOVStepOptions::GetCurrentOptions(), nullptr);
  mine.SetImportLayers(0);  // still alive: ASan would catch a deletion
  EXPECT_EQ(mine.ImportLayers(), 0);
}

TEST_F(StepOptionsTest, DefaultsAreThoseOfAnOrdinaryImport) {
  KOVStepOptions o;
  EXPECT_EQ(o.ImportLayers(), 1);
  EXPECT_EQ(o.InstanceStyling(), 1);
  EXPECT_EQ(o.AssemblyPropertiesRequested(), 0);
  EXPECT_EQ(o.IsActiveSTEPPersistenceMode(), 0);
  EXPECT_FALSE(o.IsPolyhedralAllowed());
  EXPECT_EQ(o.KinematicImportRequested(), KinematicNoneRequested);
  EXPECT_EQ(o.GetCompositesMode(), 0);
  // Seven is a marker that differs from the expected answer, so reading 1 afterwards proves the
  // getter wrote to its argument.
  std::int16_t groups = 7;
  EXPECT_NE(o.GroupsImportRequested(groups), 0);
  EXPECT_EQ(groups, 1);
  // Here the marker must survive: with no check mode set, the getter returns 0 and leaves the
  // caller's value alone.
  int mode = 5;
  EXPECT_EQ(o.GetGVPCheckMode(mode), 0);
  EXPECT_EQ(mode, 5);
}

TEST_F(StepOptionsTest, TolerancesOverwriteOnlyWhatWasSet) {
  KOVStepOptions o;
  // The starting values differ by position so that untouched slots can be recognised: slot 1 must
  // still read 1.0 and slot 3 still 0.0 after the second call.
  double t[4] = {1.0, 1.0, 0.0, 0.0};
  EXPECT_EQ(o.GetGVPTolerances(t), 0);
  EXPECT_EQ(t[0], 1.0);
  o.SetGVPTolerance(0, 0.5);
  o.SetGVPTolerance(2, 3.0);
  // Index 4 is one past the four tolerances and must be ignored. The call below therefore returns
  // 2, for slots 0 and 2.
  o.SetGVPTolerance(4, 9.0);
  EXPECT_EQ(o.GetGVPTolerances(t), 2);
  EXPECT_EQ(t[0], 0.5);
  EXPECT_EQ(t[1], 1.0);
  EXPECT_EQ(t[2], 3.0);
  EXPECT_EQ(t[3], 0.0);
  o.SetGVPCheckMode(2);
  int mode = 0;
  EXPECT_NE(o.GetGVPCheckMode(mode), 0);
  EXPECT_EQ(mode, 2);
  double uncertainty = 0.01;
  o.SetTolerance(uncertainty);
  EXPECT_EQ(o.GetReceivedTolerance(), 0.01);
}

TEST_F(StepOptionsTest, OptionReportListsEveryAnswer) {
  // The report is shared static state. Resetting it first keeps older lines from satisfying the
  // searches, and resetting it at the end keeps these lines away from later tests.
  KOVResetStaticReport();
  KOVStepOptions o;
  o.SetPolyhedralAllowed(true);
  o.SetGVPCheckMode(3);
  o.WriteOptionRpt(2);
  ASSERT_NE(StaticReport(), nullptr);
  EXPECT_TRUE(StaticReport()->Contains("STEP option IsPolyhedralAllowed = 1"));
  EXPECT_TRUE(StaticReport()->Contains("STEP option GetGVPCheckMode = 3"));
  // This option was never set, so finding it shows that defaults are written as well as changed
  // values.
  EXPECT_TRUE(StaticReport()->Contains("STEP option KinematicImportRequested = -1"));
  KOVResetStaticReport();
}

TEST_F(StepOptionsTest, SingletonExistsOnlyWhenCreated) {
  EXPECT_EQ(KOVStepOptionsFromVURN::GetInstance(), nullptr);
  KOVStepOptionsFromVURN* s = KOVStepOptionsFromVURN::CreateInstance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(KOVStepOptionsFromVURN::CreateInstance(), s);
  EXPECT_EQ(KOVStepOptionsFromVURN::GetInstance(), s);
  KOVStepOptionsFromVURN::DeleteInstance();
  EXPECT_EQ(KOVStepOptionsFromVURN::GetInstance(), nullptr);
}

TEST_F(StepOptionsTest, BooleanOptionWords) {
  struct Case {
    const char* value;
    bool expected;
  };
  // Only the listed spellings of true and the digit 1 count. Matching covers the whole word
  // without trimming, so "TRUEX" and " TRUE" both read as false.
  const Case cases[] = {{"TRUE", true}, {"True", true}, {"true", true}, {"1", true},   {"FALSE", false},
                        {"0", false},   {"", false},    {"yes", false}, {"TRUEX", false}, {" TRUE", false}};
  KOVStepOptionsFromVURN* s = KOVStepOptionsFromVURN::CreateInstance();
  for (const Case& c : cases) {
    // The same name is set on every round, so each case also checks that a new value replaces the
    // previous one.
    ASSERT_EQ(s->SetVURNConversionOptionForStep("STP_to_PDM_Mode", c.value), S_OK);
    EXPECT_EQ(s->GetBooleanOption("STP_to_PDM_Mode"), c.expected) << '"' << c.value << '"';
  }
  EXPECT_FALSE(s->GetBooleanOption("stp_to_pdm_mode")) << "names are exact";
  EXPECT_FALSE(s->GetBooleanOption("Exchange_Mode"));
}

TEST_F(StepOptionsTest, AllOptionsKeepFirstOrderAndLastValue) {
  KOVStepOptionsFromVURN* s = KOVStepOptionsFromVURN::CreateInstance();
  // An empty name is refused and must not be stored, which the count of two names further down
  // confirms.
  EXPECT_EQ(s->SetVURNConversionOptionForStep("", "x"), E_INVALIDARG);
  s->SetVURNConversionOptionForStep("MultiRoot", "False");
  s->SetVURNConversionOptionForStep("VURN_STP_XSDCHECKMODE", "strict");
  // Setting a known name again changes its value but not its position: MultiRoot stays at index 0
  // and now holds "True".
  s->SetVURNConversionOptionForStep("MultiRoot", "True");
  // The stale entry shows that the output is replaced, not appended to. Otherwise the size would
  // be 3.
  std::vector<KOVUnicodeString> names{"stale"}, values;
  s->GetAllOptions(names, values);
  ASSERT_EQ(names.size(), 2u);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(names[0], KOVUnicodeString("MultiRoot"));
  EXPECT_EQ(values[0], KOVUnicodeString("True"));
  EXPECT_EQ(names[1], KOVUnicodeString("VURN_STP_XSDCHECKMODE"));
  EXPECT_EQ(values[1], KOVUnicodeString("strict"));
  KOVListValKOVUnicodeString listNames{"stale"}, listValues;
  s->GetAllOptions(listNames, listValues);
  ASSERT_EQ(listNames.Size(), 2);
  // Names and values are parallel lists, so the position found in one is valid in the other.
  EXPECT_EQ(listValues[listNames.Locate("MultiRoot")], KOVUnicodeString("True"));
  KOVUnicodeString v;
  EXPECT_FALSE(s->GetOption("VURN_INIT_TORV_GENERIC_INPUTDOCUMENT", v));
  EXPECT_TRUE(s->GetOption("MultiRoot", v));
  EXPECT_EQ(v, KOVUnicodeString("True"));
}
}  // namespace
