// Geometric attribute readers: placements, points, conics, surfaces and the bounds of polyline and B-spline reads.
#include <cmath>

#include "KOVMathConstants.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepReadGeometryInternal.h"
#include "ShapeFixture.h"

namespace {

// Equals cos 45°, about 0.7071. Expected unit vectors such as (1, 1, 0) normalised use it for both
// of their non-zero components.
const double r2 = 1.0 / std::sqrt(2.0);

// The tests address entities by the # number given here, so renumbering one breaks its
// expectations. #11 has only two coordinates and is reused as a location, a polyline point and a
// control point, which makes its padded form (4, 5, 0) easy to recognise among copies of #1.
const char* kData =
    "#1=CARTESIAN_POINT('',(1.,2.,3.));\n"
    "#2=DIRECTION('',(0.,0.,1.));\n"
    "#3=DIRECTION('',(1.,0.,0.));\n"
    "#4=DIRECTION('',(0.,0.,2.));\n"
    "#5=DIRECTION('',(2.,0.,2.));\n"
    "#6=DIRECTION('',(1.,2.,2.));\n"
    "#7=DIRECTION('',(1.,1.,0.));\n"
    "#8=DIRECTION('',(0.,0.,0.));\n"
    "#9=DIRECTION('',(0.,3.,4.));\n"
    "#10=DIRECTION('',(0.,0.,5.));\n"
    "#11=CARTESIAN_POINT('',(4.,5.));\n"
    "#12=CARTESIAN_POINT('',(4.));\n"
    "#13=CARTESIAN_POINT('',(1.,2.,3.,4.));\n"
    "#14=CARTESIAN_POINT('',('a',2.,3.));\n"
    "#20=AXIS2_PLACEMENT_3D('',#1,#2,#3);\n"
    "#21=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
    "#22=AXIS2_PLACEMENT_3D('',#1,#2,$);\n"
    "#23=AXIS2_PLACEMENT_3D('',#1,#9,$);\n"
    "#24=AXIS2_PLACEMENT_3D('',#1,#6,$);\n"
    "#25=AXIS2_PLACEMENT_3D('',#1,$,#7);\n"
    "#26=AXIS2_PLACEMENT_3D('',#1,#2,#5);\n"
    "#27=AXIS2_PLACEMENT_3D('',#1,#4,#5);\n"
    "#28=AXIS2_PLACEMENT_3D('',#1,#8,$);\n"
    "#29=AXIS2_PLACEMENT_3D('',#1,1.,$);\n"
    "#30=AXIS2_PLACEMENT_3D('',#1,#2,#10);\n"
    "#31=AXIS2_PLACEMENT_3D('',#11,#2,#3);\n"
    "#32=DIRECTION('',(1.E200,1.E200,1.E200));\n"
    "#33=AXIS2_PLACEMENT_3D('',#1,#32,#3);\n"
    "#40=VECTOR('',#3,5.);\n"
    "#41=LINE('',#1,#40);\n"
    "#42=CIRCLE('',#20,0.);\n"
    "#43=CONICAL_SURFACE('',#20,0.,10.);\n"
    "#44=CONICAL_SURFACE('',#20,1.,200.);\n"
    "#45=TOROIDAL_SURFACE('',#20,-3.,-1.);\n"
    "#46=TOROIDAL_SURFACE('',#20,3.,0.);\n"
    "#47=ELLIPSE('',#20,2.,0.);\n"
    "#48=CYLINDRICAL_SURFACE('',#20,2.);\n"
    "#49=SPHERICAL_SURFACE('',#20,2.);\n"
    "#50=POLYLINE('',(#1,#11));\n"
    "#51=B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#11),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.);\n"
    "#52=B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#11),.UNSPECIFIED.,.F.,.F.,(2,2,1),(0.,1.),.UNSPECIFIED.);\n"
    "#53=(BOUNDED_CURVE() B_SPLINE_CURVE(1,(#1,#11),.UNSPECIFIED.,.F.,.F.) B_SPLINE_CURVE_WITH_KNOTS((2,2),(0.,1.),"
    ".UNSPECIFIED.) CURVE() GEOMETRIC_REPRESENTATION_ITEM() RATIONAL_B_SPLINE_CURVE((1.,2.,3.,4.,5.)) "
    "REPRESENTATION_ITEM(''));\n"
    "#54=B_SPLINE_SURFACE_WITH_KNOTS('',1,2,((#1,#1,#1),(#1,#1,#11)),.UNSPECIFIED.,.F.,.F.,.F.,(2),(3),(0.),(0.),"
    ".UNSPECIFIED.);\n"
    "#55=B_SPLINE_SURFACE_WITH_KNOTS('',1,2,((#1,#1,#1),(#1,#1)),.UNSPECIFIED.,.F.,.F.,.F.,(2),(3),(0.),(0.),"
    ".UNSPECIFIED.);\n";

// The parsed model is built once and shared by the whole suite, so a test must leave it unchanged
// or later tests would see the difference.
class Readers : public ::testing::Test {
 protected:
  // release() hands ownership to the raw static pointer, and the delete in TearDownTestSuite ends
  // it.
  static void SetUpTestSuite() { model = ReadData(kData).release(); }
  static void TearDownTestSuite() {
    delete model;
    model = nullptr;
  }
  static DXSdaiAppInstance* I(DXSdaiInstanceId id) { return model->FindInstance(id); }
  static DXSdaiModel* model;
};
DXSdaiModel* Readers::model = nullptr;

// Each row gives an entity, the expected return value and the expected unit axis and reference.
// With no usable reference, one perpendicular to the axis is made up: for #24 the axis (1/3, 2/3,
// 2/3) gives (0, r2, -r2), whose dot product with it is zero. For #26 the reference (2, 0, 2)
// loses its part along z, leaving (2, 0, 0), which normalises to (1, 0, 0). For #33 the squares of
// 1.E200 exceed the range of a double, yet the read still returns 1.
TEST_F(Readers, PlacementsAreOrthonormalFrames) {
  const double third = 1.0 / 3.0;
  struct Case {
    DXSdaiInstanceId id;
    int result;
    std::vector<double> axis, ref;
  } cases[] = {
      {20, 1, {0, 0, 1}, {1, 0, 0}},
      {21, 1, {0, 0, 1}, {1, 0, 0}},                       // neither axis nor reference
      {22, 1, {0, 0, 1}, {1, 0, 0}},                       // axis only
      {23, 1, {0, 0.6, 0.8}, {1, 0, 0}},                   // smallest component 0
      {24, 1, {third, 2 * third, 2 * third}, {0, r2, -r2}},  // axis (1, 2, 2) normalised
      {25, 1, {0, 0, 1}, {r2, r2, 0}},                     // reference only
      {26, 1, {0, 0, 1}, {1, 0, 0}},                       // reference projected and normalised
      {27, 1, {0, 0, 1}, {1, 0, 0}},                       // non-unit axis and reference
      {28, 1, {0, 0, 1}, {1, 0, 0}},                       // null axis counts as none
      {29, 0, {}, {}},                                     // axis set but not an instance
      {30, 1, {0, 0, 1}, {1, 0, 0}},                       // reference along the axis
      {33, 1, {0, 0, 0}, {1, 0, 0}},                       // axis length overflows: null, the frame singular
  };
  for (const Case& c : cases) {
    // Starting at 9, a value no expected vector contains, exposes an axis or reference that a
    // successful read failed to write.
    double origin[3] = {0, 0, 0}, axis[3] = {9, 9, 9}, ref[3] = {9, 9, 9};
    EXPECT_EQ(KOVStepReadAxis2Placement3D(I(c.id), origin, axis, ref, 1.0, 2.0), c.result) << "#" << c.id;
    // After a failed read the outputs are not compared, so their contents are left open.
    if (c.result != 1) continue;
    // The last argument scales lengths: (1, 2, 3) times 2 gives (2, 4, 6), while axis and
    // reference stay unit length.
    ExpectNear({origin, origin + 3}, {2, 4, 6}, "origin #" + std::to_string(c.id));
    ExpectNear({axis, axis + 3}, c.axis, "axis #" + std::to_string(c.id));
    ExpectNear({ref, ref + 3}, c.ref, "ref #" + std::to_string(c.id));
  }
}

// Two coordinates are padded with z = 0, so #11 scaled by 10 reads as (40, 50, 0). One coordinate,
// four coordinates or a string among them make the read fail.
TEST_F(Readers, PointsTakeTwoOrThreeCoordinates) {
  struct Case {
    DXSdaiInstanceId id;
    int result;
    std::vector<double> point;
  } cases[] = {{1, 1, {10, 20, 30}}, {11, 1, {40, 50, 0}}, {12, 0, {}}, {13, 0, {}}, {14, 0, {}}};
  for (const Case& c : cases) {
    double p[3] = {0, 0, 0};
    EXPECT_EQ(KOVStepReadCartesianPoint(I(c.id), p, 1.0, 10.0), c.result) << "#" << c.id;
    if (c.result) ExpectNear({p, p + 3}, c.point, "#" + std::to_string(c.id));
  }
  double d[3];
  // Read directly, a zero-length direction is an error, whereas the placement #28 accepts the same
  // entity as its axis and falls back to the default.
  EXPECT_EQ(KOVStepReadDirection(I(8), d, 0.0, 1.0), 0);
  double o[3], z[3], x[3];
  EXPECT_EQ(KOVStepReadAxis2Placement3D(I(31), o, z, x, 1.0, 1.0), 1);
  ExpectNear({o, o + 3}, {4, 5, 0}, "2D location");
}

TEST_F(Readers, ValuesAreScaledAndChecked) {
  double o[3], z[3], x[3], a = 0, b = 0;
  // The direction is not normalised: the unit vector is multiplied by the magnitude 5 and the
  // length factor 1000.
  EXPECT_EQ(KOVStepReadLine(I(41), o, z, 1.0, 1000.0), 1);
  ExpectNear({z, z + 3}, {5000, 0, 0}, "line direction with magnitude");
  EXPECT_EQ(KOVStepReadCircle(I(42), o, z, x, &a, 1.0, 1.0), 0);
  // A zero radius is accepted for a cone, though the circle above is refused for the same value.
  // The first factor converts the angle, the second the length.
  EXPECT_EQ(KOVStepReadConicalSurface(I(43), o, z, x, &a, &b, KOVDegreeToRadian, 1.0), 1);
  EXPECT_NEAR(b, 10 * 3.14159265358979323846 / 180, 1e-12);
  // 200 degrees is refused as a half angle, while the 10 degrees above passes.
  EXPECT_EQ(KOVStepReadConicalSurface(I(44), o, z, x, &a, &b, 3.14159265358979323846 / 180, 1.0), 0);
  // A negative major radius is valid when the minor one is negative too, and it keeps its sign: -3
  // times 2 is -6. A zero minor radius is refused.
  EXPECT_EQ(KOVStepReadToroidalSurface(I(45), o, z, x, &a, &b, 1.0, 2.0), 1);
  EXPECT_EQ(a, -6.0);
  EXPECT_EQ(KOVStepReadToroidalSurface(I(46), o, z, x, &a, &b, 1.0, 1.0), 0);
  EXPECT_EQ(KOVStepReadEllipse(I(47), o, z, x, &a, &b, 1.0, 1.0), 0);
  double o2[3], z2[3], x2[3], r1 = 0, r2v = 0;
  EXPECT_EQ(KOVStepReadCylindricalSurface(I(48), o, z, x, &r1, 1.0, 3.0), 1);
  EXPECT_EQ(KOVStepReadSphericalSurface(I(49), o2, z2, x2, &r2v, 1.0, 3.0), 1);
  EXPECT_EQ(r1, 6.0);
  EXPECT_EQ(r1, r2v);
}

TEST_F(Readers, PolylineReadsExactlyTheCountAsked) {
  int n = 0;
  ASSERT_EQ(KOVStepReadPolyLineInfo(I(50), &n), 1);
  EXPECT_EQ(n, 2);
  // Room for three points means the request for three below fails because of the count, not for
  // lack of space.
  double points[9] = {0};
  EXPECT_EQ(KOVStepReadPolyLine(I(50), 2, points, 1.0, 1.0), 1);
  ExpectNear({points, points + 6}, {1, 2, 3, 4, 5, 0}, "points");
  EXPECT_EQ(KOVStepReadPolyLine(I(50), 3, points, 1.0, 1.0), 0);
  // Asking for zero points succeeds without a buffer, even though the polyline holds two.
  EXPECT_EQ(KOVStepReadPolyLine(I(50), 0, nullptr, 1.0, 1.0), 1);
}

TEST_F(Readers, BSplineReadsStayWithinTheirCapacity) {
  int degree = 0, count = 0, closed = 0, self = 0;
  ASSERT_EQ(KOVStepReadBSplineCurveInfo(I(51), &degree, &count, &closed, &self), 1);
  EXPECT_EQ(degree, 1);
  EXPECT_EQ(count, 2);
  double points[6];
  EXPECT_EQ(KOVStepReadBSplineCurveControlPoints(I(51), 2, points, 1.0, 1.0), 1);
  // The count passed is the room in the buffer, so two control points do not fit a capacity of
  // one.
  EXPECT_EQ(KOVStepReadBSplineCurveControlPoints(I(51), 1, points, 1.0, 1.0), 0);
  int mults[3];
  double knots[3];
  int knotCount = 0;
  // Capacity may exceed what is stored; knotCount reports the two entries actually read.
  EXPECT_EQ(KOVStepReadBSplineCurveKnots(I(51), 3, mults, knots, &knotCount), 1);
  EXPECT_EQ(knotCount, 2);
  EXPECT_EQ(KOVStepReadBSplineCurveKnots(I(51), 1, mults, knots, &knotCount), 0);
  EXPECT_EQ(KOVStepReadBSplineCurveKnots(I(52), 3, mults, knots, &knotCount), 0);  // 3 multiplicities, 2 knots
  double weights[4];
  // The curve has two control points but five weights, so the limit has to be tested against the
  // length of the weight list itself.
  EXPECT_EQ(KOVStepReadBSplineCurveWeights(I(53), 4, weights), 0);  // five weights for four slots
  double grid[18] = {0};
  int nU = 0, nV = 0, ud = 0, vd = 0, uc = 0, vc = 0;
  ASSERT_EQ(KOVStepReadBSplineSurfaceInfo(I(54), &ud, &vd, &nU, &nV, &uc, &vc, &self), 1);
  // grid holds 18 doubles, exactly six points of three, so the test must stop here if the counts
  // differ, before anything is written.
  ASSERT_EQ(nU * nV, 6);
  EXPECT_EQ(KOVStepReadBSplineSurfaceControlPoints(I(54), nU, nV, grid, 1.0, 1.0), 1);
  // V runs fastest: point (u, v) sits at u * nV + v, here 1 * 3 + 2 = 5, so its coordinates start
  // at double 15. It is the only point that differs from #1, so a swapped order would show.
  ExpectNear({grid + 15, grid + 18}, {4, 5, 0}, "point (1, 2) at index 5");
  EXPECT_EQ(KOVStepReadBSplineSurfaceControlPoints(I(55), 2, 3, grid, 1.0, 1.0), 0);  // ragged rows
}

}  // namespace
