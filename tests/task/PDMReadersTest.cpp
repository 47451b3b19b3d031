// The PDM readers on a small file: approvals, date and time, owners and the document property.
#include <gtest/gtest.h>

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVStepReadApproval.h"
#include "KOVStepReadAssignment.h"
#include "KOVStepReadDateAndTime.h"
#include "KOVStepReadDocumentation.h"
#include "KOVStepReadPersonAndOrganization.h"

namespace {

// The tests only read the model, so one copy is loaded for the whole suite and shared through
// static members.
class PDMReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model = new DXSdaiModel("pdm", "AUTOMOTIVE_DESIGN");
    // The macro has to be a string literal, as it is joined to the path at compile time. The
    // result is stored and checked in SetUp, so a failed read stops each test before it uses the
    // model.
    readResult = model->ReadFile(RAVELIN_FIXTURES "/task/pdm-approval-date-owner-document.stp");
  }
  static void TearDownTestSuite() {
    delete model;
    model = nullptr;
  }
  void SetUp() override { ASSERT_EQ(readResult, 0); }
  static DXSdaiAppInstance* I(DXSdaiInstanceId id) { return model->FindInstance(id); }

  static DXSdaiModel* model;
  static int readResult;
};
DXSdaiModel* PDMReaders::model = nullptr;
// The start value differs from 0, so a read that never took place is reported like one that
// failed.
int PDMReaders::readResult = -1;

TEST_F(PDMReaders, ApprovalStatusLevelRoleAndApprover) {
  struct Case {
    DXSdaiInstanceId definition;
    int result;
    const char *status, *role, *level, *approver;
  };
  // Unreached outputs keep the preset "-".
  const Case cases[] = {
      {12, 1, "approved", "checker", "level 2", "jdoe"},
      {72, 0, "-", "-", "-", "-"},
      {82, 0, "-", "-", "level 1", "-"},  // first assignment in file order decides; it has no status
  };
  for (const Case& c : cases) {
    // The preset makes an output that was not written distinguishable from one that was set to an
    // empty text.
    KOVUnicodeString status("-"), role("-"), level("-"), approver("-");
    EXPECT_EQ(KOVStepReadApproval::GetApprovalInformation(model, I(c.definition), status, role, level, approver),
              c.result)
        << c.definition;
    EXPECT_EQ(status.str(), c.status);
    EXPECT_EQ(role.str(), c.role);
    // A result of 0 does not mean untouched outputs: for instance 82 the level is written before
    // the missing status ends the search.
    EXPECT_EQ(level.str(), c.level);
    EXPECT_EQ(approver.str(), c.approver);
  }
  DXSdaiAppInstance* approval = nullptr;
  // Finding the approval succeeds for 82 although reading its full information answers 0, so the
  // two results must not be taken for each other.
  EXPECT_EQ(KOVStepReadApproval::FindApproval(model, I(82), approval), 1);
  EXPECT_EQ(approval, I(83));
  EXPECT_EQ(KOVStepReadApproval::FindApproval(model, I(72), approval), 0);
  EXPECT_EQ(KOVStepReadApproval::FindApproval(nullptr, I(12), approval), 0);
}

TEST_F(PDMReaders, DateAndTimeIsWrittenAsISO8601WithTenths) {
  KOVUnicodeString text("-");
  EXPECT_TRUE(KOVStepReadDateAndTime::GetDateAndTime(model, I(12), text));
  // Month, day and time fields are padded to two digits, the seconds carry one decimal, and Z
  // marks UTC.
  EXPECT_EQ(text.str(), "2024-03-07T09:05:02.0Z");
  text = KOVUnicodeString("-");
  EXPECT_FALSE(KOVStepReadDateAndTime::GetDateAndTime(model, I(72), text));
  // On failure the caller's text keeps its former value.
  EXPECT_EQ(text.str(), "-");
  EXPECT_FALSE(KOVStepReadDateAndTime::GetDateAndTime(model, nullptr, text));
}

TEST_F(PDMReaders, PersonRoleAndOrganisationOfTheOwner) {
  struct Case {
    DXSdaiInstanceId definition;
    int result;
    const char *person, *role, *organization;
  };
  const Case cases[] = {
      {12, 1, "jdoe", "design_owner", "Ravelin Works"},
      {72, 0, "-", "-", "-"},
      {82, 1, "-", "-", "-"},  // an assignment without a person answers 1 and writes nothing
  };
  for (const Case& c : cases) {
    KOVUnicodeString person("-"), role("-"), organization("-");
    EXPECT_EQ(KOVStepReadPersonAndOrganization::GetPersonAndOrganization(model, I(c.definition), person, role,
                                                                         organization),
              c.result)
        << c.definition;
    EXPECT_EQ(person.str(), c.person);
    EXPECT_EQ(role.str(), c.role);
    EXPECT_EQ(organization.str(), c.organization);
  }
}

TEST_F(PDMReaders, DocumentPropertyItemOfTheFormation) {
  DXSdaiAppInstance* item = nullptr;
  // The lookup starts from instance 11, not from the definition 12 that the other tests use.
  EXPECT_EQ(KOVStepReadDocumentation::GetDocumentationInfo(model, I(11), item), 1);
  EXPECT_EQ(item, I(64));
  KOVUnicodeString description;
  EXPECT_TRUE(KOVStepReadAssignment::Text(item, "DESCRIPTION", description));
  EXPECT_EQ(description.str(), "Ravelin Modeler");
  item = nullptr;
  EXPECT_EQ(KOVStepReadDocumentation::GetDocumentationInfo(model, I(71), item), 0);
  // With no document property the answer is 0 and the pointer stays null, so the result has to be
  // checked before the item is used.
  EXPECT_EQ(item, nullptr);
}

}  // namespace
