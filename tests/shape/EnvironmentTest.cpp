// Switches read from the environment when the library is loaded or first used: run in a child process that has them.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "KOVExchangeErr.h"
#include "KOVMathConstants.h"
#include "KOVStepImpConicalSurface.h"
#include "KOVStepImpCurve.h"
#include "KOVStepImpElement.h"
#include "KOVStepMapping.h"
#include "ShapeFixture.h"

namespace {

const char* kChildFlag = "RAVELIN_SHAPE_ENV_CHILD";

// Only the presence of the variable counts, not its value. It makes the child run the test body
// instead of starting another child, which would otherwise go on without end.
bool InChild() { return std::getenv(kChildFlag) != nullptr; }

// Runs the named test again in a process with the switches defined before the library loads.
int RunChild(const std::string& test) {
  char self[4096] = {0};
  // readlink writes no terminating zero, so the path is later built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  // Any result other than 0 fails the caller's comparison, so an unreadable path is reported as a
  // failed test.
  if (n <= 0) return -1;
  const std::string command = std::string(kChildFlag) +
                              "=1 KOVDXSTEPGenericNaming=1 KOVDXSTEPDegenerateCone=1 KOVDXImpCIRCLEWithIncoheranteValue=1 '" + std::string(self, n) +
                              "' --gtest_filter=Environment." + test + " > /dev/null 2>&1";
  // The result is 0 only if the child ran and ended with success. Its output is discarded, so the
  // parent shows that a test failed but not which check did.
  return std::system(command.c_str());
}

TEST(Environment, GenericNamingTakesTheLastIdentifierAndForgetsAClosedModel) {
  if (!InChild()) {
    // The string has to repeat this test's own name, since the filter in RunChild selects by it.
    EXPECT_EQ(RunChild("GenericNamingTakesTheLastIdentifierAndForgetsAClosedModel"), 0);
    return;
  }
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
      "#3=Z5_UUID_ATTRIBUTE('first',(#1));\n"
      "#4=Z5_UUID_ATTRIBUTE('second',(#2,#1));\n");
  // The identifiers belong to the current model, so it is set before any element is asked for one.
  KOVStepImpElement::SetSdaiModel(model.get());
  KOVIExchangeIdProperty_var first = InternalMapping()->Construct(model->FindInstance(1), 1.0, 1.0);
  KOVIExchangeIdProperty_var untouched = InternalMapping()->Construct(model->FindInstance(2), 1.0, 1.0);
  KOVUnicodeString id("unset");
  EXPECT_EQ(first->GetElementUniqueId(id), S_OK);
  // Both attributes refer to #1, and the later one, #4, wins.
  EXPECT_EQ(id.str(), "second");
  auto other = ReadData("#1=CARTESIAN_POINT('',(0.,0.,0.));\n#9=Z5_UUID_ATTRIBUTE('other',(#1));\n");
  // The second model also has a point #1. It must answer "other", which shows that identifiers
  // found for the first model are not carried over by instance id.
  KOVStepImpElement::SetSdaiModel(other.get());
  KOVIExchangeIdProperty_var renamed = InternalMapping()->Construct(other->FindInstance(1), 1.0, 1.0);
  KOVUnicodeString otherId;
  renamed->GetElementUniqueId(otherId);
  EXPECT_EQ(otherId.str(), "other");
  // Withdrawn before the two local models are destroyed, so that no pointer to a deleted model
  // stays behind.
  KOVStepImpElement::SetSdaiModel(nullptr);
  DeleteInternalMapping();
}

TEST(Environment, DegenerateConeTakesItsAngleFromTheDistanceToTheOrigin) {
  if (!InChild()) {
    EXPECT_EQ(RunChild("DegenerateConeTakesItsAngleFromTheDistanceToTheOrigin"), 0);
    return;
  }
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(3.,4.,0.));\n"
      "#2=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
      "#3=CONICAL_SURFACE('',#2,5.,0.);\n"
      "#4=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#5=AXIS2_PLACEMENT_3D('',#4,$,$);\n"
      "#6=CONICAL_SURFACE('',#5,5.,0.);\n");
  // The location (3,4,0) of the first cone lies 5 from the origin and its radius is 5 too, so the
  // ratio is 1 and the angle atan(1). Both cones have a semi-angle of 0 in the file.
  struct Case {
    DXSdaiInstanceId id;
    double semiAngle;
  } cases[] = {{3, std::atan(1.0)}, {6, 1e-05}};  // a cone at the origin keeps the minimum angle
  for (const Case& c : cases) {
    KOVIExchangeCone_var cone = InternalMapping()->Construct(model->FindInstance(c.id), 1.0, 1.0);
    ASSERT_TRUE(cone);
    double origin[3], axis[3], radius = 0, semiAngle = 0, start = 0, end = 0;
    int flag = 0;
    KOVBaseUnknown_var support;
    ASSERT_EQ(cone->GetConeData(origin, axis, &radius, &semiAngle, &flag, &start, &end, support), S_OK);
    EXPECT_NEAR(semiAngle, c.semiAngle, 1e-12) << "#" << c.id;
  }
  DeleteInternalMapping();
}

TEST(Environment, TrimmedCircleInDegreesBecomesRadiansWithAMessage) {
  if (!InChild()) {
    EXPECT_EQ(RunChild("TrimmedCircleInDegreesBecomesRadiansWithAMessage"), 0);
    return;
  }
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
      "#3=CIRCLE('',#2,2.);\n"
      "#4=TRIMMED_CURVE('',#3,(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(90.)),.T.,.PARAMETER.);\n");
  // With factor 1.0 the limit 90 is taken as degrees and corrected, with a message. With the
  // degree factor the ordinary conversion already gives a quarter turn, so both cases end at the
  // same extents and differ only in the message.
  struct Case {
    double angle;
    bool message;
  } cases[] = {{1.0, true}, {KOVDegreeToRadian, false}};  // a degree context needs no correction
  for (const Case& c : cases) {
    // The messages are shared by the whole process; without the reset, the one from the first case
    // would still be found in the second.
    KOVResetExchangeErr();
    KOVBaseUnknown_var element = InternalMapping()->Construct(model->FindInstance(4), c.angle, 1.0);
    auto* curve = element ? dynamic_cast<KOVStepImpCurve*>(element->GetImpl()) : nullptr;
    ASSERT_NE(curve, nullptr);
    double first = -1, second = -1;
    ASSERT_EQ(curve->GetParamExtents(&first, &second), S_OK);
    EXPECT_NEAR(first, 0.0, 1e-12);
    EXPECT_NEAR(second, KOVPI / 2, 1e-12);
    EXPECT_EQ(GetExchangeErr()->HasKey("KOVStepImpTrimmedCurve.InvalidParamDeg"), c.message) << c.angle;
  }
  DeleteInternalMapping();
}

}  // namespace
