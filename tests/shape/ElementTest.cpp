// Element base, entity-name table and the relimitations of curves and surfaces.
#include "KOVReport.h"
#include "KOVDXGvp.h"
#include "KOVError.h"
#include "KOVIExchangeConversionFactors.h"
#include "KOVIExchangeCoordinateSystem.h"
#include "KOVIExchangePoint.h"
#include "KOVStepImpCircle.h"
#include "KOVStepImpElement.h"
#include "KOVStepImpLine.h"
#include "KOVStepImpParabola.h"
#include "KOVStepImpPlane.h"
#include "KOVStepMapping.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"
#include "ShapeFixture.h"

namespace {

// Points #1 to #3 share one position and differ in name: empty, blank and given. The placement #4
// leaves both directions unset, so the curves and the plane on it use default axes. #11 lies
// (3,4,0) away from #1, and #6 trims the circle #5.
const char* kData =
    "#1=CARTESIAN_POINT('',(1.,2.,3.));\n"
    "#2=CARTESIAN_POINT(' ',(1.,2.,3.));\n"
    "#3=CARTESIAN_POINT('named',(1.,2.,3.));\n"
    "#4=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
    "#5=CIRCLE('c',#4,2.);\n"
    "#6=TRIMMED_CURVE('t',#5,(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);\n"
    "#7=B_SPLINE_CURVE(1,(#1,#2),.UNSPECIFIED.,.F.,.F.);\n"
    "#8=(BOUNDED_CURVE() BEZIER_CURVE() B_SPLINE_CURVE(1,(#1,#2),.UNSPECIFIED.,.F.,.F.) CURVE() "
    "GEOMETRIC_REPRESENTATION_ITEM() RATIONAL_B_SPLINE_CURVE((1.,1.)) REPRESENTATION_ITEM(''));\n"
    "#9=PARABOLA('p',#4,2.);\n"
    "#10=PLANE('pl',#4);\n"
    "#11=CARTESIAN_POINT('',(4.,6.,3.));\n";

// The tests share one model as well as the process-wide mapping, options, annotation table and
// internal version. A test that changes one of these has to put it back before it ends.
class Elements : public ::testing::Test {
 protected:
  // Ownership passes from the unique_ptr to the static pointer, which the tear-down deletes.
  static void SetUpTestSuite() { model = ReadData(kData).release(); }
  static void TearDownTestSuite() {
    DeleteInternalMapping();
    delete model;
    model = nullptr;
  }
  static DXSdaiAppInstance* I(DXSdaiInstanceId id) { return model->FindInstance(id); }
  // The angle factor comes before the length factor; the defaults of 1.0 leave the file's values
  // unscaled.
  static KOVBaseUnknown_var Build(DXSdaiInstanceId id, double angle = 1.0, double length = 1.0) {
    return InternalMapping()->Construct(I(id), angle, length);
  }
  template <class T>
  static T* Impl(const KOVBaseUnknown_var& handle) {
    // Gives null both for an empty handle and for an element of another class. The tests keep the
    // handle in a variable for as long as they use the raw pointer.
    return handle ? dynamic_cast<T*>(handle->GetImpl()) : nullptr;
  }
  static DXSdaiModel* model;
};
DXSdaiModel* Elements::model = nullptr;

TEST_F(Elements, TableBuildsWhatIsBuiltAndReportsTheRest) {
  // The report and the trace outlive a single test, so both are emptied first; otherwise the
  // checks for no lines and for "count 1" would depend on what ran before.
  KOVResetStaticReport();
  GetStepTrace()->Clear();
  EXPECT_FALSE(InternalMapping()->Construct(nullptr, 1.0, 1.0));
  EXPECT_TRUE(GetStepTrace()->GetLines().empty());
  EXPECT_TRUE(StaticReport()->GetLines().empty());
  struct Case {
    DXSdaiInstanceId id;
    const char* reported;  // the report line when no element is built
  } cases[] = {{1, nullptr},
               {4, nullptr},
               {5, nullptr},
               {9, nullptr},
               {10, nullptr},
               {7, "B_SPLINE_CURVE : code 3 : count 1"},
               {8,
                "BEZIER_CURVE+BOUNDED_CURVE+B_SPLINE_CURVE+CURVE+GEOMETRIC_REPRESENTATION_ITEM+RATIONAL_B_SPLINE_CURVE+"
                "REPRESENTATION_ITEM : code 3 : count 1"}};
  for (const Case& c : cases) {
    // Two different factors, neither of them 1.0, so a swapped or ignored one shows up.
    KOVBaseUnknown_var element = Build(c.id, 0.5, 2.0);
    EXPECT_EQ(!element, c.reported != nullptr) << "#" << c.id;
    if (c.reported) {
      EXPECT_TRUE(StaticReport()->Contains(c.reported)) << c.reported;
    }
    if (!element) continue;
    double angle = 0, length = 0;
    Impl<KOVStepImpElement>(element)->GetConversionFactors(&angle, &length);
    EXPECT_EQ(angle, 0.5);
    EXPECT_EQ(length, 2.0);
    EXPECT_EQ(element->RefCount(), 1u);
    // The host reaches the same factors through the exchange interface.
    KOVIExchangeConversionFactors_var factors = element;
    ASSERT_TRUE(factors) << "#" << c.id;
    double hostAngle = 0, hostLength = 0;
    EXPECT_EQ(factors->GetConversionFactors(&hostAngle, &hostLength), S_OK);
    EXPECT_EQ(hostAngle, 0.5);
    EXPECT_EQ(hostLength, 2.0);
  }
  EXPECT_TRUE(GetStepTrace()->Contains("No Mapping found for this type of Element : B_SPLINE_CURVE"));
  // Construct makes a new element on each call. Both temporaries live until the end of the full
  // expression, so the second cannot reuse the address of the first.
  EXPECT_NE(Build(1).get(), Build(1).get());
  EXPECT_EQ(InternalMapping()->Size(), 51);
  KOVStepOptions options;
  options.SetPolyhedralAllowed(true);
  KOVStepTools::SetStepOptions(&options);
  // The options take effect only when the table is built, so the existing one is dropped and the
  // next call to InternalMapping builds the larger one, with ten more entries.
  DeleteInternalMapping();
  EXPECT_EQ(InternalMapping()->Size(), 61);  // every row of the table has its element
  // The options object is local, so its pointer is withdrawn before the test returns, and the
  // enlarged table is dropped so that later tests get the default one.
  KOVStepTools::SetStepOptions(nullptr);
  DeleteInternalMapping();
}

TEST_F(Elements, NamesTypesIdsAndDefaults) {
  struct Case {
    DXSdaiInstanceId id;
    const char* name;
  } cases[] = {{1, "CARTESIAN_POINT #1"}, {2, "CARTESIAN_POINT #2"}, {3, "named"}};
  // An empty or blank name is replaced by the type name and the instance id, as in
  // "CARTESIAN_POINT #2"; a real name comes back unchanged.
  for (const Case& c : cases) {
    KOVIExchangeProperty_var property = Build(c.id);
    ASSERT_TRUE(property);
    KOVUnicodeString name;
    EXPECT_EQ(property->GetName(name), S_OK);
    EXPECT_EQ(name.str(), c.name);
    int id = 0;
    property->GetId(id);
    EXPECT_EQ(id, static_cast<int>(c.id));
  }
  KOVIExchangeProperty_var point = Build(1);
  KOVUnicodeString type;
  point->GetType(type);
  // The second call shows that GetType appends to the string it is given, so a caller has to pass
  // an empty one to get the bare type.
  point->GetType(type);
  EXPECT_EQ(type.str(), "CARTESIAN_POINTCARTESIAN_POINT");
  double r = 0, g = 0, b = 0, t = 0;
  EXPECT_EQ(point->GetColor(r, g, b), S_FALSE);  // no current link
  // S_FALSE does not mean untouched outputs: starting from zero, the three components now add up
  // to 3.0, and the transparency below becomes 1.0.
  EXPECT_EQ(r + g + b, 3.0);
  KOVIExchangeExtendedGraphicProperty_var graphic = point;
  EXPECT_EQ(graphic->GetTransparency(t), S_FALSE);
  EXPECT_EQ(t, 1.0);
  EXPECT_EQ(point->GetLayerValue(), 10000);
  EXPECT_EQ(point->GetInfo().str(), "#1");
  KOVIExchangeUserProperties_var user = point;
  KOVListValKOVUnicodeString n, v, ty, f4, f5;
  EXPECT_EQ(user->GetUserProperties(n, v, ty, f4, f5), E_FAIL);

  // Elements made without an instance have no file id to report. They draw consecutive numbers
  // from 10000000 upwards, and the lower bound is loose because earlier elements may already have
  // taken some.
  KOVVar<KOVStepImpLine> synthetic;
  synthetic.Attach(new KOVStepImpLine());
  KOVVar<KOVStepImpLine> next;
  next.Attach(new KOVStepImpLine());
  int first = 0, second = 0;
  synthetic->GetId(first);
  next->GetId(second);
  EXPECT_GE(first, 10000000);
  EXPECT_EQ(second, first + 1);
  KOVUnicodeString kept("kept"), none;
  // With no instance to name it, the element reports success and leaves the caller's string as it
  // was.
  EXPECT_EQ(synthetic->GetName(kept), S_OK);
  EXPECT_EQ(kept.str(), "kept");
  synthetic->GetType(none);
  EXPECT_TRUE(none.IsNull());
  unsigned char faceted = 7;
  EXPECT_EQ(synthetic->IsFacetedGeometry(faceted), E_FAIL);
  double o[3] = {9, 9, 9}, d[3] = {9, 9, 9};
  EXPECT_EQ(synthetic->GetLineData(o, d), E_FAIL);
  synthetic->SetLineData(I(1), nullptr);
  EXPECT_EQ(synthetic->GetLineData(o, d), E_FAIL);  // a missing point is a failure, not an empty success
  EXPECT_EQ(o[0], 9.0);
  synthetic->SetLineData(I(1), I(11));
  EXPECT_EQ(synthetic->GetLineData(o, d), S_OK);
  // The direction is the plain difference (4,6,3) - (1,2,3) = (3,4,0), of length 5, and is not
  // normalised.
  ExpectNear({d, d + 3}, {3, 4, 0}, "second minus first point");
}

TEST_F(Elements, AnnotationTableGrowsAndMarksTheBasisOfTrimmedCurves) {
  KOVStepImpElement::CloseGeometryFromAnnotationSet();
  // Registering the trimmed curve #6 also marks its basis circle #5. The mark goes no deeper:
  // point #1, the location of the circle's placement, still answers 0.
  KOVStepImpElement::SetGeometryFromAnnotationSet(I(6));
  KOVIExchangePropertyOnGeometricalElement_var circle = Build(5);
  KOVIExchangePropertyOnGeometricalElement_var point = Build(1);
  // Starts at a value that is neither answer, so a call that fails to write the flag is noticed.
  unsigned char flag = 9;
  circle->IsGeometryFromAnnotationSet(flag);
  EXPECT_EQ(flag, 1);
  point->IsGeometryFromAnnotationSet(flag);
  EXPECT_EQ(flag, 0);
  struct Step {
    int calls, capacity;
  } steps[] = {{10, 10}, {11, 20}, {20, 20}, {21, 40}};
  // Starts at 1 for the registration of #6 above. The table begins with room for 10 and doubles
  // when full, so call 11 gives 20 and call 21 gives 40. Repeats of the same instance take up room
  // as well.
  int calls = 1;
  for (const Step& step : steps) {
    for (; calls < step.calls; ++calls) KOVStepImpElement::SetGeometryFromAnnotationSet(I(1));
    EXPECT_EQ(KOVStepImpElement::AnnotationSetCapacity(), step.capacity) << step.calls << " calls";
  }
  KOVStepTools::SetSTEPInternalVersion(0);
  // Under internal version 0 the answer is 1 although the point has been registered by the loop;
  // under version 1 the table decides.
  point->MustComputeVPOnThisGeometry(flag);
  EXPECT_EQ(flag, 1);
  KOVStepTools::SetSTEPInternalVersion(1);
  point->MustComputeVPOnThisGeometry(flag);
  EXPECT_EQ(flag, 0);  // the point is in the table now
  KOVStepTools::SetSTEPInternalVersion(0);
  KOVStepImpElement::CloseGeometryFromAnnotationSet();
  EXPECT_EQ(KOVStepImpElement::AnnotationSetCapacity(), 0);
}

TEST_F(Elements, CurveRelimitations) {
  // The bounds must ascend once the sense is applied. With sense -1 the pair (2,1) is stored as
  // (1,2); with sense 1 the same pair throws, and so do equal bounds.
  struct Case {
    double a, b;
    int sense;
    bool accepted;
    double first, second;
  } cases[] = {{1.0, 1.0, 1, false, 0, 0}, {2.0, 1.0, -1, true, 1.0, 2.0}, {2.0, 1.0, 1, false, 0, 0},
               {0.5, 3.0, 1, true, 0.5, 3.0}};
  for (const Case& c : cases) {
    KOVBaseUnknown_var handle = Build(5);
    auto* circle = Impl<KOVStepImpCircle>(handle);
    ASSERT_NE(circle, nullptr);
    if (c.accepted) {
      circle->SetParameterRelimitation(c.a, c.b, c.sense);
      double first = 0, second = 0, p[3], q[3];
      EXPECT_EQ(circle->GetParamExtents(&first, &second), S_OK);
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(second, c.second);
      // The two kinds of limit exclude each other in the answers: a curve limited by parameters
      // has no end points to give, and one limited by points has no parameter extents.
      EXPECT_EQ(circle->GetEndPoints(p, q), E_NOINTERFACE);
    } else {
      EXPECT_THROW(circle->SetParameterRelimitation(c.a, c.b, c.sense), KOVError);
      // A rejected pair leaves the curve without limits, not half set.
      EXPECT_FALSE(circle->IsRelimited());
    }
  }
  KOVBaseUnknown_var handle = Build(5);
  auto* circle = Impl<KOVStepImpCircle>(handle);
  double p[3] = {1, 1, 1}, q[3] = {2, 2, 2}, s[3], e[3], first, second;
  // With sense -1 the exchange happens in the caller's own arrays, so p, filled with 1, holds 2
  // afterwards.
  circle->SetPointRelimitation(p, q, -1);
  EXPECT_EQ(p[0], 2.0);
  EXPECT_EQ(circle->GetEndPoints(s, e), S_OK);
  EXPECT_EQ(s[0], 2.0);
  EXPECT_EQ(e[0], 1.0);
  EXPECT_EQ(circle->GetParamExtents(&first, &second), E_NOINTERFACE);
  const int override = 42;
  // The given number takes the place of the file id 5.
  circle->SetId(&override);
  int id = 0;
  circle->GetId(id);
  EXPECT_EQ(id, 42);

  KOVBaseUnknown_var parabolaHandle = Build(9);
  auto* parabola = Impl<KOVStepImpParabola>(parabolaHandle);
  // Parabola limits are converted with the focal distance, which is known only after
  // GetParabolaData has run; asked earlier, the extents fail. With the focal distance 2 of #9 the
  // limits 1 and 3 come back as 4 and 12.
  parabola->SetParameterRelimitation(1.0, 3.0, 1);
  EXPECT_EQ(parabola->GetParamExtents(&first, &second), E_FAIL);  // focal distance not read yet
  double v[3], z[3], f[3];
  ASSERT_EQ(parabola->GetParabolaData(v, z, f), S_OK);
  EXPECT_EQ(parabola->GetParamExtents(&first, &second), S_OK);
  EXPECT_EQ(first, 4.0);
  EXPECT_EQ(second, 12.0);
}

TEST_F(Elements, SurfaceRelimitation) {
  KOVBaseUnknown_var handle = Build(10);
  auto* plane = Impl<KOVStepImpPlane>(handle);
  ASSERT_NE(plane, nullptr);
  double uvMin[2] = {9, 9}, uvMax[2] = {9, 9};
  // Starts as a valid handle, to show that the failing query below clears it.
  KOVBaseUnknown_var support = handle;
  // Equal v bounds (2,2) throw, and the plane stays unlimited, as the next query confirms.
  EXPECT_THROW(plane->SetParameterRelimitation(0, 1, 2, 2), KOVError);
  EXPECT_EQ(plane->GetParameterRelimitation(uvMin, uvMax, support), E_NOINTERFACE);
  EXPECT_FALSE(support);
  // The arguments are the u range and then the v range, while the result is grouped by corner:
  // minimum (0,-2) and maximum (1,3).
  plane->SetParameterRelimitation(0, 1, -2, 3);
  EXPECT_EQ(plane->GetParameterRelimitation(uvMin, uvMax, support), S_OK);
  ExpectNear({uvMin, uvMin + 2}, {0, -2}, "uv min");
  ExpectNear({uvMax, uvMax + 2}, {1, 3}, "uv max");
  // With a count of zero the arrays are not needed, so null pointers are accepted.
  EXPECT_EQ(plane->GetTangents(0, nullptr, nullptr, nullptr), S_OK);
  double du[3], dv[3], uv[2] = {0, 0};
  EXPECT_EQ(plane->GetTangents(1, uv, du, dv), S_OK);
  ExpectNear({dv, dv + 3}, {0, 1, 0}, "dv");
}

}  // namespace

namespace {

TEST_F(Elements, PointsCountInTheValidationBoxUnlessFromAnnotation) {
  // Only the last combination leaves a point out: it must come from an annotation and the internal
  // version must be 1. Under version 0 an annotated point still counts.
  struct Case {
    int internalVersion;
    bool annotated;
    bool counted;
  } cases[] = {{0, true, true}, {1, false, true}, {1, true, false}};
  for (const Case& c : cases) {
    KOVStepImpElement::CloseGeometryFromAnnotationSet();
    if (c.annotated) KOVStepImpElement::SetGeometryFromAnnotationSet(I(11));
    KOVStepTools::SetSTEPInternalVersion(c.internalVersion);
    // Cleared for each case, so the box can hold nothing but the point read below.
    KOVDXGvp::InitLastGeometricProperties();
    KOVIExchangePoint_var point = Build(11, 1.0, 2.0);
    double p[3] = {0, 0, 0};
    ASSERT_EQ(point->GetPointData(p), S_OK);
    ExpectNear({p, p + 3}, {8, 12, 6}, "point");
    KOVDXGvp gvp;
    KOVDXGvp::GetLastGeometricProperties(gvp);
    double box[6];
    EXPECT_EQ(gvp.GetBoundingBox(box), c.counted) << c.internalVersion << " " << c.annotated;
    // The box is in converted units: (4,6,3) times 2 is (8,12,6), and with a single point both
    // corners coincide.
    if (c.counted) ExpectNear({box, box + 6}, {8, 12, 6, 8, 12, 6}, "box");
  }
  KOVStepTools::SetSTEPInternalVersion(0);
  KOVStepImpElement::CloseGeometryFromAnnotationSet();
}

}  // namespace

namespace {

// A tilted frame shows the matrix layout: X (the reference direction without its Z part), Y = Z x X and Z
// as its columns.
TEST(AxisSystem, MatrixHoldsTheAxesAsColumns) {
  std::unique_ptr<DXSdaiModel> model = ReadData(
      "#1=CARTESIAN_POINT('',(1.,2.,3.));\n#2=DIRECTION('',(2.,0.,0.));\n#3=DIRECTION('',(3.,1.,0.));\n"
      "#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);\n");
  // The length factor 10 applies to the origin, (1,2,3) becoming (10,20,30), and not to the axes.
  KOVIExchangeCoordinateSystem_var axes = InternalMapping()->Construct(model->FindInstance(4), 1.0, 10.0);
  ASSERT_TRUE(axes);
  double m[9], o[3];
  ASSERT_EQ(axes->GetCoordinateSystemData(m, o), 1);
  // Z is (2,0,0) made unit, (1,0,0). The reference (3,1,0) loses its Z part (3,0,0), leaving X =
  // (0,1,0), and Y = Z x X = (0,0,1). Written row by row with X, Y, Z as columns, this gives 0 0
  // 1, 1 0 0, 0 1 0.
  ExpectNear({m, m + 9}, {0, 0, 1, 1, 0, 0, 0, 1, 0}, "matrix");
  ExpectNear({o, o + 3}, {10, 20, 30}, "origin");
  DeleteInternalMapping();
}

}  // namespace
