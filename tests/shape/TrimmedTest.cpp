// Trimmed curves and rectangular trimmed surfaces: their basis relimited, the trims in model units, the refusals.
#include "KOVExchangeErr.h"
#include "KOVMathConstants.h"
#include "KOVReport.h"
#include "KOVStepImpCurve.h"
#include "KOVStepImpSurface.h"
#include "KOVStepMapping.h"
#include "ShapeFixture.h"

namespace {

const double kPi = KOVPI;

// The case tables below refer to these ids. #20 to #29 trim the circle, the line or, in #28, a
// vertex that is no curve; #40 to #44 trim the cylinder, the plane or, in #44, a point that is no
// surface.
const char* kData =
    "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
    "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
    "#3=CARTESIAN_POINT('',(4.,0.,0.));\n"
    "#4=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
    "#5=CIRCLE('circle',#4,2.);\n"
    "#6=DIRECTION('',(1.,0.,0.));\n"
    "#7=VECTOR('',#6,1.);\n"
    "#8=LINE('line',#1,#7);\n"
    "#9=CYLINDRICAL_SURFACE('cylinder',#4,3.);\n"
    "#10=PLANE('plane',#4);\n"
    "#11=VERTEX_POINT('',#1);\n"
    "#20=TRIMMED_CURVE('',#5,(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(90.)),.T.,.PARAMETER.);\n"
    "#21=TRIMMED_CURVE('',#5,(PARAMETER_VALUE(4.71238898038469)),(PARAMETER_VALUE(1.5707963267949)),.T.,"
    ".PARAMETER.);\n"
    "#22=TRIMMED_CURVE('',#5,(PARAMETER_VALUE(1.5707963267949)),(PARAMETER_VALUE(4.71238898038469)),.F.,"
    ".PARAMETER.);\n"
    "#23=TRIMMED_CURVE('',#8,(PARAMETER_VALUE(2.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);\n"
    "#24=TRIMMED_CURVE('',#8,(),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);\n"
    "#25=TRIMMED_CURVE('',#8,(#2),(#3),.F.,.CARTESIAN.);\n"
    "#26=TRIMMED_CURVE('',#8,(#2,PARAMETER_VALUE(0.5)),(PARAMETER_VALUE(1.5)),.T.,.PARAMETER.);\n"
    "#27=TRIMMED_CURVE('',#8,(#2),(PARAMETER_VALUE(1.5)),.T.,.UNSPECIFIED.);\n"
    "#28=TRIMMED_CURVE('',#11,(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);\n"
    "#29=TRIMMED_CURVE('',#8,(PARAMETER_VALUE(1.)),(PARAMETER_VALUE(3.)),.T.,.PARAMETER.);\n"
    "#40=RECTANGULAR_TRIMMED_SURFACE('',#9,0.,90.,0.,10.,.T.,.T.);\n"
    "#41=RECTANGULAR_TRIMMED_SURFACE('',#9,90.,0.,0.,10.,.F.,.T.);\n"
    "#42=RECTANGULAR_TRIMMED_SURFACE('',#10,-1.,2.,-3.,4.,.T.,.T.);\n"
    "#43=RECTANGULAR_TRIMMED_SURFACE('',#10,1.,1.,-3.,4.,.T.,.T.);\n"
    "#44=RECTANGULAR_TRIMMED_SURFACE('',#1,0.,1.,0.,1.,.T.,.T.);\n";

// The tests share one model and only read from it, while the report and the exchange errors are
// global and are emptied before each test.
class Trimmed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { model = ReadData(kData).release(); }
  // The mapping goes first, while the model whose instances it was handed still exists.
  static void TearDownTestSuite() {
    DeleteInternalMapping();
    delete model;
    model = nullptr;
  }
  void SetUp() override {
    KOVResetStaticReport();
    KOVResetExchangeErr();
  }
  // The two factors turn the file's angles and lengths into radians and model units. A refused
  // entity comes back as a null pointer.
  static KOVBaseUnknown_var Build(DXSdaiInstanceId id, double angle, double length) {
    return InternalMapping()->Construct(model->FindInstance(id), angle, length);
  }
  static DXSdaiModel* model;
};
DXSdaiModel* Trimmed::model = nullptr;

// #21 runs from 3π/2 to π/2 with the circle, so its end is raised by a full turn to 5π/2. #22 has
// the opposite sense: its trims are exchanged first, which leads to the same range. #25 exchanges
// its points too and scales them by 2, so 4 and 1 become 8 and 2.
TEST_F(Trimmed, CurvesAreTheirBasisRelimitedByParametersOrPoints) {
  // kNone expects no element at all; kUnrelimited expects the basis curve with no limits set.
  enum Kind { kNone, kParameters, kPoints, kUnrelimited };
  struct Case {
    DXSdaiInstanceId id;
    double angle, length;
    Kind kind;
    std::vector<double> values;  // the two parameters, or the two points
    const char* report;          // expected report line, or null for none
    const char* message;         // expected message key, or null
  } cases[] = {
      {20, 1.0, 1.0, kParameters, {0.0, 90.0}, nullptr, nullptr},
      {20, KOVDegreeToRadian, 1.0, kParameters, {0.0, kPi / 2}, nullptr, nullptr},
      {21, 1.0, 1.0, kParameters, {3 * kPi / 2, 5 * kPi / 2}, nullptr, nullptr},
      {22, 1.0, 1.0, kParameters, {3 * kPi / 2, 5 * kPi / 2}, nullptr, nullptr},
      {23, 1.0, 1.0, kNone, {}, "TRIMMED_CURVE : code 0 : count 1", "KOVStepImpTrimmedCurve.Param"},
      {24, 1.0, 1.0, kUnrelimited, {}, nullptr, nullptr},
      {25, 1.0, 2.0, kPoints, {8, 0, 0, 2, 0, 0}, nullptr, nullptr},
      // Mixed trims take the kind both sets share, parameters first.
      {26, 1.0, 1.0, kParameters, {0.5, 1.5}, nullptr, nullptr},
      {27, 1.0, 1.0, kUnrelimited, {}, "TRIMMED_CURVE : code 0 : count 1", nullptr},
      // A basis that is no curve cannot be relimited.
      {28, 1.0, 1.0, kNone, {}, "TRIMMED_CURVE : code 0 : count 1", nullptr},
      // Parameters of a line are not angles.
      {29, KOVDegreeToRadian, 25.4, kParameters, {1.0, 3.0}, nullptr, nullptr},
  };
  // A line does not repeat, so #23, running from 2 to 1 along it, is refused where the circle of
  // #21 gains a turn. An empty trim set (#24) leaves the basis whole without a report, while two
  // sets with no kind in common (#27) leave it whole and report it.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "#" << c.id << " angle " << c.angle);
    // Without this reset a line from an earlier row would break the rows that expect an empty
    // report.
    KOVResetStaticReport();
    KOVResetExchangeErr();
    KOVBaseUnknown_var element = Build(c.id, c.angle, c.length);
    EXPECT_EQ(!element, c.kind == kNone);
    if (c.report) {
      EXPECT_TRUE(StaticReport()->Contains(c.report));
    } else {
      EXPECT_TRUE(StaticReport()->GetLines().empty());
    }
    if (c.message) {
      EXPECT_TRUE(GetExchangeErr()->HasKey(c.message));
    } else {
      EXPECT_TRUE(GetExchangeErr()->GetMessages().empty());
    }
    if (!element) continue;
    // The pointer held here must be the sole owner.
    EXPECT_EQ(element->RefCount(), 1u);
    auto* curve = dynamic_cast<KOVStepImpCurve*>(element->GetImpl());
    ASSERT_NE(curve, nullptr);
    int id = 0;
    curve->GetId(id);
    // The element carries the id of the basis, not of the trimmed curve: #20 answers with 5.
    DXSdaiAppInstance* basis = model->FindInstance(c.id)->GetAttribute("BASIS_CURVE").GetInstance();
    EXPECT_EQ(id, static_cast<int>(basis->GetId())) << "the element is its basis";
    double first = 0, second = 0, s[3] = {0, 0, 0}, e[3] = {0, 0, 0};
    // Both getters are called for every built element, but only the one that fits the row's kind
    // has its result checked.
    const HRESULT extents = curve->GetParamExtents(&first, &second);
    const HRESULT points = curve->GetEndPoints(s, e);
    switch (c.kind) {
      case kParameters:
        ASSERT_EQ(extents, S_OK);
        ExpectNear({first, second}, c.values, "parameters");
        break;
      case kPoints:
        ASSERT_EQ(points, S_OK);
        ExpectNear({s[0], s[1], s[2], e[0], e[1], e[2]}, c.values, "points");
        break;
      // Only kUnrelimited arrives here, since kNone has no element and has left the round above.
      default:
        EXPECT_FALSE(curve->IsRelimited());
        break;
    }
  }
}

// On the cylinder u is an angle and v a length, so with degrees and inches 90 becomes π/2 and 10
// becomes 254. On the plane both stay as written, even with factor 25.4. #41 has its u sense
// reversed, so 90 to 0 comes out as 0 to π/2, and the empty u range of #43 is refused.
TEST_F(Trimmed, RectangularSurfacesScaleTheirParametersByTheBasisKind) {
  struct Case {
    DXSdaiInstanceId id;
    double angle, length;
    bool built;
    std::vector<double> rectangle;  // uMin, uMax, vMin, vMax
    const char* report;
  } cases[] = {
      {40, KOVDegreeToRadian, 1.0, true, {0, kPi / 2, 0, 10}, nullptr},
      {41, KOVDegreeToRadian, 1.0, true, {0, kPi / 2, 0, 10}, nullptr},
      {40, KOVDegreeToRadian, 25.4, true, {0, kPi / 2, 0, 254}, nullptr},
      {42, KOVDegreeToRadian, 25.4, true, {-1, 2, -3, 4}, nullptr},
      {43, 1.0, 1.0, false, {}, "RECTANGULAR_TRIMMED_SURFACE : code 6 : count 1"},
      {44, 1.0, 1.0, false, {}, "RECTANGULAR_TRIMMED_SURFACE : code 0 : count 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "#" << c.id);
    KOVResetStaticReport();
    KOVBaseUnknown_var element = Build(c.id, c.angle, c.length);
    ASSERT_EQ(static_cast<bool>(element), c.built);
    // A row without an expected line leaves the report unchecked, unlike the curve test.
    if (c.report) {
      EXPECT_TRUE(StaticReport()->Contains(c.report));
    }
    if (!element) continue;
    auto* surface = dynamic_cast<KOVStepImpSurface*>(element->GetImpl());
    ASSERT_NE(surface, nullptr);
    double r[4] = {0, 0, 0, 0};
    // Success is 1 here, not S_OK, which is 0.
    ASSERT_EQ(surface->GetRelimitationValues(&r[0], &r[1], &r[2], &r[3]), 1);
    ExpectNear({r[0], r[1], r[2], r[3]}, c.rectangle, "rectangle");
  }
}

}  // namespace
