// B-spline, polyline and composite curves; B-spline, swept and offset surfaces; their malformed forms.
#include <cmath>

#include "KOVIExchangeBSplineCurve.h"
#include "KOVIExchangeBSplineSurface.h"
#include "KOVIExchangeCompositeCurve.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeLoop.h"
#include "KOVIExchangeMeshSurface.h"
#include "KOVIExchangeOffsetSurface.h"
#include "KOVIExchangePolyLine.h"
#include "KOVIExchangeSurfaceOfRevolution.h"
#include "KOVIExchangeTabulatedCylinder.h"
#include "KOVIExchangeTrimmedSurface.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVMathConstants.h"
#include "KOVStepImpSurface.h"
#include "KOVStepMapping.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"
#include "ShapeFixture.h"

namespace {

class Freeform : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { model = ReadFixture("freeform.stp").release(); }
  static void TearDownTestSuite() {
    DeleteInternalMapping();
    delete model;
    model = nullptr;
  }
  static KOVBaseUnknown_var Build(DXSdaiInstanceId id, double angle = 1.0, double length = 1.0) {
    return InternalMapping()->Construct(model->FindInstance(id), angle, length);
  }
  static KOVHostShapeWalk::Element Walk(DXSdaiInstanceId id, double length = 1.0) {
    KOVBaseUnknown_var element = Build(id, 1.0, length);
    EXPECT_TRUE(element) << "#" << id;
    return KOVHostShapeWalk::Describe(element.get());
  }
  static DXSdaiModel* model;
};
DXSdaiModel* Freeform::model = nullptr;

void ExpectData(const KOVHostShapeWalk::Element& element, const std::map<std::string, std::vector<double>>& data) {
  for (const auto& [key, values] : data) {
    auto it = element.data.find(key);
    ASSERT_NE(it, element.data.end()) << element.name << " " << key;
    ExpectNear(it->second, values, element.name + " " + key);
  }
}

TEST_F(Freeform, BSplineCurvesInEveryForm) {
  struct Case {
    DXSdaiInstanceId id;
    const char* form;
    std::map<std::string, std::vector<double>> data;
  } cases[] = {
      {100,
       "with_knots",
       {{"degree", {3}},
        {"knots", {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}},
        {"weights", {1, 1, 1, 1, 1, 1}},
        {"rational", {0}},
        {"closed", {0}},
        {"extents", {0, 1}}}},
      {101,
       "with_knots",
       {{"degree", {2}},
        {"control_points", {0, 0, 0, 2, 0, 0, 4, 2, 0}},  // length factor 2; knots and weights are not scaled
        {"knots", {0, 0, 0, 2, 2, 2}},
        {"weights", {1, 0.5, 1}},
        {"rational", {1}}}},
      {102, "bezier", {{"degree", {3}}, {"knots", {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}}, {"extents", {0, 2}}}},
      {103, "quasi_uniform", {{"knots", {-3, -3, -3, -2, -1, 0, 0, 0}}, {"closed", {1}}, {"weights", {1, 1, 1, 1, 1}}}},
      {104, "quasi_uniform", {{"knots", {-3, -3, -3, -2, -1, 0, 0, 0}}, {"weights", {1, 2, 3, 2, 1}}, {"rational", {1}}}},
  };
  for (const Case& c : cases) {
    const KOVHostShapeWalk::Element e = Walk(c.id, c.id == 101 ? 2.0 : 1.0);
    EXPECT_EQ(e.kind, "bspline_curve") << c.id;
    EXPECT_EQ(e.result, S_OK) << c.id;
    EXPECT_EQ(e.text.at("form"), c.form) << c.id;
    ExpectData(e, c.data);
  }
}

TEST_F(Freeform, BSplineCurveExtentsFollowTheCalls) {
  KOVIExchangeBSplineCurve_var curve = Build(100);
  KOVIExchangeCurve_var base = curve;
  double first = 9, second = 9;
  EXPECT_EQ(base->GetParamExtents(&first, &second), E_FAIL);  // before the info
  double p[18], k[10], w[6];
  EXPECT_EQ(curve->GetBSplineData(0, 10, 6, p, k, w), E_FAIL);  // the data needs the info first
  int degree = 0, count = 0, knots = 0;
  short rational = 9, closed = 9, f3 = 9, f4 = 9;
  ASSERT_EQ(curve->GetBSplineInfo(&degree, &count, &knots, &rational, &closed, &f3, &f4), S_OK);
  EXPECT_EQ(knots, 10);
  EXPECT_EQ(f3 + f4, 0);
  EXPECT_EQ(base->GetParamExtents(&first, &second), S_OK);
  EXPECT_EQ(first + second, 0.0);
  // Arrays sized for other counts than the file's are never written.
  k[0] = 42;
  EXPECT_EQ(curve->GetBSplineData(0, 9, 6, p, k, w), E_FAIL);
  EXPECT_EQ(curve->GetBSplineData(0, 10, 5, p, k, w), E_FAIL);
  EXPECT_EQ(k[0], 42);
  EXPECT_EQ(curve->GetBSplineData(0, 10, 6, p, k, w), S_OK);
  EXPECT_EQ(base->GetParamExtents(&first, &second), S_OK);
  EXPECT_EQ(second, 1.0);
  KOVIID type{""};
  base->GetCurveType(&type);
  EXPECT_TRUE(type == KOVIExchangeBSplineCurve::ClassIID());
}

// Each curve alone in a model; every one is malformed in one way and must be refused before anything is sized.
TEST(FreeformFaults, MalformedCurvesAreRefusedBeforeAnyBuffer) {
  const std::string points =
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=CARTESIAN_POINT('',(1.,0.,0.));\n#3=CARTESIAN_POINT('',(2.,0.,0.));\n"
      "#4=CARTESIAN_POINT('',(3.,0.,0.));\n#5=DIRECTION('',(1.,0.,0.));\n";
  struct Case {
    const char* what;
    const char* curve;  // instance #10
    HRESULT info;
    HRESULT data;
  } cases[] = {
      {"sound", "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,1,2),(0.,1.,2.),.UNSPECIFIED.)",
       S_OK, S_OK},
      {"multiplicities short of the knot count",
       "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.)", E_FAIL, E_FAIL},
      {"multiplicities beyond the knot count",
       "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,9,2),(0.,1.,2.),.UNSPECIFIED.)", E_FAIL,
       E_FAIL},
      {"a huge multiplicity",
       "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,2000000000,2),(0.,1.,2.),.UNSPECIFIED.)",
       E_FAIL, E_FAIL},
      {"more knots than multiplicities",
       "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(3,2),(0.,1.,2.),.UNSPECIFIED.)", E_FAIL,
       E_FAIL},
      {"a zero multiplicity",
       "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,0,3),(0.,1.,2.),.UNSPECIFIED.)", E_FAIL,
       E_FAIL},
      {"a negative multiplicity",
       "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(3,-1,3),(0.,1.,2.),.UNSPECIFIED.)", E_FAIL,
       E_FAIL},
      {"decreasing knots",
       "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,1,2),(0.,2.,1.),.UNSPECIFIED.)", E_FAIL,
       E_FAIL},
      {"a knot that is no number",
       "B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,1,2),(0.,'x',1.),.UNSPECIFIED.)", E_FAIL,
       E_FAIL},
      {"degree zero", "B_SPLINE_CURVE_WITH_KNOTS('',0,(#1,#2),.UNSPECIFIED.,.F.,.F.,(1,1,1),(0.,1.,2.),.UNSPECIFIED.)",
       E_FAIL, E_FAIL},
      {"degree not below the point count",
       "B_SPLINE_CURVE_WITH_KNOTS('',3,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(4,3),(0.,1.),.UNSPECIFIED.)", E_FAIL, E_FAIL},
      {"a huge degree", "BEZIER_CURVE('',2000000000,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.)", E_FAIL, E_FAIL},
      {"Bezier of degree zero", "BEZIER_CURVE('',0,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.)", E_FAIL, E_FAIL},
      {"quasi-uniform of negative degree", "QUASI_UNIFORM_CURVE('',-2,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.)", E_FAIL,
       E_FAIL},
      {"no control points", "BEZIER_CURVE('',1,(),.UNSPECIFIED.,.F.,.F.)", E_FAIL, E_FAIL},
      {"a control point that is a direction", "BEZIER_CURVE('',1,(#1,#5),.UNSPECIFIED.,.F.,.F.)", S_OK, E_FAIL},
      {"fewer weights than points",
       "(BOUNDED_CURVE() B_SPLINE_CURVE(1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.) B_SPLINE_CURVE_WITH_KNOTS((2,1,2),"
       "(0.,1.,2.),.UNSPECIFIED.) CURVE() GEOMETRIC_REPRESENTATION_ITEM() RATIONAL_B_SPLINE_CURVE((1.,1.)) "
       "REPRESENTATION_ITEM(''))",
       E_FAIL, E_FAIL},
      {"more weights than points",
       "(BOUNDED_CURVE() B_SPLINE_CURVE(1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.) B_SPLINE_CURVE_WITH_KNOTS((2,1,2),"
       "(0.,1.,2.),.UNSPECIFIED.) CURVE() GEOMETRIC_REPRESENTATION_ITEM() RATIONAL_B_SPLINE_CURVE((1.,1.,1.,1.)) "
       "REPRESENTATION_ITEM(''))",
       E_FAIL, E_FAIL},
  };
  for (const Case& c : cases) {
    auto model = ReadData(points + "#10=" + c.curve + ";\n");
    KOVIExchangeBSplineCurve_var curve = InternalMapping()->Construct(model->FindInstance(10), 1.0, 1.0);
    ASSERT_TRUE(curve) << c.what;
    int degree = -7, count = -7, knots = -7;
    short rational = 0, closed = 0, f3 = 0, f4 = 0;
    EXPECT_EQ(curve->GetBSplineInfo(&degree, &count, &knots, &rational, &closed, &f3, &f4), c.info) << c.what;
    if (c.info != S_OK) {
      EXPECT_EQ(knots, -7) << c.what << ": nothing to size a buffer with";
      // The arrays of a plausible size are not written either.
      double p[9] = {0}, k[6] = {7, 7, 7, 7, 7, 7}, w[3] = {0};
      EXPECT_EQ(curve->GetBSplineData(0, 6, 3, p, k, w), E_FAIL) << c.what;
      EXPECT_EQ(k[5], 7.0) << c.what;
      continue;
    }
    std::vector<double> p(3 * count), k(knots), w(count);
    EXPECT_EQ(curve->GetBSplineData(0, knots, count, p.data(), k.data(), w.data()), c.data) << c.what;
    DeleteInternalMapping();
  }
  DeleteInternalMapping();
}

TEST_F(Freeform, BSplineSurfacesInEveryForm) {
  struct Case {
    DXSdaiInstanceId id;
    const char* form;
    std::map<std::string, std::vector<double>> data;
  } cases[] = {
      {200,
       "with_knots",
       {{"degrees", {1, 2}},
        {"counts", {2, 3}},
        {"closed", {0, 1}},
        {"u_knots", {0, 0, 1, 1}},
        {"v_knots", {0, 0, 0, 4, 4, 4}},
        // point (i, j) at i + j * nU: the outer list runs in u
        {"control_points", {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 2, 1, 0, 0, 2, 0}},
        {"weights", {1, 1, 1, 1, 1, 1}},
        {"rational", {0}}}},
      {201, "with_knots", {{"weights", {1, 3, 2, 4}}, {"rational", {1}}, {"u_knots", {0, 0, 1, 1}}}},
      {202, "bezier", {{"degrees", {2, 1}}, {"u_knots", {0, 0, 0, 1, 1, 2, 2, 2}}, {"v_knots", {0, 0, 1, 1}}}},
      {203, "quasi_uniform", {{"u_knots", {-2, -2, -1, 0, 0}}, {"v_knots", {-2, -2, -1, -1}}}},
  };
  for (const Case& c : cases) {
    const KOVHostShapeWalk::Element e = Walk(c.id);
    EXPECT_EQ(e.kind, "bspline_surface") << c.id;
    EXPECT_EQ(e.result, S_OK) << c.id;
    EXPECT_EQ(e.text.at("form"), c.form) << c.id;
    ExpectData(e, c.data);
  }
}

TEST(FreeformFaults, MalformedSurfacesAreRefusedBeforeAnyBuffer) {
  const std::string points =
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=CARTESIAN_POINT('',(1.,0.,0.));\n#3=CARTESIAN_POINT('',(0.,1.,0.));\n"
      "#4=CARTESIAN_POINT('',(1.,1.,0.));\n";
  struct Case {
    const char* what;
    const char* surface;  // instance #10
    HRESULT info;
  } cases[] = {
      {"sound", "B_SPLINE_SURFACE_WITH_KNOTS('',1,1,((#1,#2),(#3,#4)),.UNSPECIFIED.,.F.,.F.,.F.,(2,2),(2,2),(0.,1.),"
                "(0.,1.),.UNSPECIFIED.)",
       S_OK},
      {"a ragged row", "B_SPLINE_SURFACE_WITH_KNOTS('',1,1,((#1,#2),(#3,#4,#1)),.UNSPECIFIED.,.F.,.F.,.F.,(2,2),(2,2),"
                       "(0.,1.),(0.,1.),.UNSPECIFIED.)",
       E_FAIL},
      {"a short row", "BEZIER_SURFACE('',1,1,((#1,#2),(#3)),.UNSPECIFIED.,.F.,.F.,.F.)", E_FAIL},
      {"v multiplicities short", "B_SPLINE_SURFACE_WITH_KNOTS('',1,1,((#1,#2),(#3,#4)),.UNSPECIFIED.,.F.,.F.,.F.,"
                                 "(2,2),(2,1),(0.,1.),(0.,1.),.UNSPECIFIED.)",
       E_FAIL},
      {"u degree not below its count", "BEZIER_SURFACE('',2,1,((#1,#2),(#3,#4)),.UNSPECIFIED.,.F.,.F.,.F.)", E_FAIL},
      {"v degree zero", "QUASI_UNIFORM_SURFACE('',1,0,((#1,#2),(#3,#4)),.UNSPECIFIED.,.F.,.F.,.F.)", E_FAIL},
      {"ragged weights",
       "(BOUNDED_SURFACE() B_SPLINE_SURFACE(1,1,((#1,#2),(#3,#4)),.UNSPECIFIED.,.F.,.F.,.F.) "
       "B_SPLINE_SURFACE_WITH_KNOTS((2,2),(2,2),(0.,1.),(0.,1.),.UNSPECIFIED.) GEOMETRIC_REPRESENTATION_ITEM() "
       "RATIONAL_B_SPLINE_SURFACE(((1.,1.),(1.))) REPRESENTATION_ITEM('') SURFACE())",
       E_FAIL},
  };
  for (const Case& c : cases) {
    auto model = ReadData(points + "#10=" + c.surface + ";\n");
    KOVIExchangeBSplineSurface_var surface = InternalMapping()->Construct(model->FindInstance(10), 1.0, 1.0);
    ASSERT_TRUE(surface) << c.what;
    int degree[2] = {0, 0}, count[2] = {-7, -7}, knots[2] = {-7, -7};
    short rational = 0, closed[2] = {0, 0}, f3 = 0, f4 = 0;
    KOVBaseUnknown_var support;
    EXPECT_EQ(surface->GetBSplineInfo(degree, count, knots, &rational, closed, &f3, &f4, support), c.info) << c.what;
    double p[12] = {0}, u[4] = {7, 7, 7, 7}, v[4] = {7, 7, 7, 7}, w[4] = {0};
    const HRESULT data = surface->GetBSplineData(0, 4, 4, 4, p, u, v, w, support);
    if (c.info == S_OK) {
      EXPECT_EQ(data, S_OK) << c.what;
      EXPECT_EQ(surface->GetBSplineData(0, 4, 4, 3, p, u, v, w, support), E_FAIL) << c.what << ": grid of 3";
    } else {
      EXPECT_EQ(knots[0], -7) << c.what;
      EXPECT_EQ(data, E_FAIL) << c.what;
      EXPECT_EQ(u[3] + v[3], 14.0) << c.what;
    }
    DeleteInternalMapping();
  }
}

TEST_F(Freeform, PolyLineOfPoints) {
  const KOVHostShapeWalk::Element e = Walk(105, 10.0);
  EXPECT_EQ(e.kind, "polyline");
  EXPECT_EQ(e.result, S_OK);
  ExpectData(e, {{"points", {0, 0, 0, 10, 0, 0, 20, 10, 0}}});
  KOVIExchangePolyLine_var polyline = Build(105);
  double points[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(polyline->GetPolyLineData(2, points), E_FAIL);  // the file has three
  EXPECT_EQ(points[5], 7.0);
}

TEST(FreeformPolyhedral, TessellatedEdgeIsAPolyLineOfItsStrip) {
  auto model = ReadData(
      "#1=COORDINATES_LIST('',3,((0.,0.,0.),(1.,0.,0.),(1.,2.,0.)));\n"
      "#2=TESSELLATED_EDGE('strip',#1,$,(3,1,2));\n"
      "#3=TESSELLATED_EDGE('outside',#1,$,(1,4));\n");
  KOVStepOptions options;
  options.SetPolyhedralAllowed(true);
  KOVStepTools::SetStepOptions(&options);
  DeleteInternalMapping();
  const KOVHostShapeWalk::Element strip =
      KOVHostShapeWalk::Describe(InternalMapping()->Construct(model->FindInstance(2), 1.0, 10.0).get());
  EXPECT_EQ(strip.kind, "polyline");
  EXPECT_EQ(strip.result, S_OK);
  ExpectNear(strip.data.at("points"), {10, 20, 0, 0, 0, 0, 10, 0, 0}, "strip");
  const KOVHostShapeWalk::Element outside =
      KOVHostShapeWalk::Describe(InternalMapping()->Construct(model->FindInstance(3), 1.0, 1.0).get());
  EXPECT_EQ(outside.result, E_FAIL);  // an index past the coordinates
  KOVStepTools::SetStepOptions(nullptr);
  DeleteInternalMapping();
}

TEST_F(Freeform, CompositeCurveSegments) {
  const KOVHostShapeWalk::Element e = Walk(115);
  EXPECT_EQ(e.kind, "composite_curve");
  EXPECT_EQ(e.result, S_OK);
  ASSERT_EQ(e.children.size(), 3u);
  struct Row {
    double transition, sense;
    HRESULT parent;
    const char* parentKind;
    int parentId;
  } rows[] = {{1, 1, S_OK, "line", 16},
              // SAME_SENSE false against a trimmed parent whose SENSE_AGREEMENT is false runs along the basis
              {0, 1, S_FALSE, nullptr, 0},
              // the surface curve's 3D curve answers the id of the surface curve
              {1, -1, S_OK, "bspline_curve", 111}};
  for (size_t i = 0; i < 3; ++i) {
    const KOVHostShapeWalk::Element& segment = e.children[i];
    EXPECT_EQ(segment.kind, "segment");
    EXPECT_EQ(segment.role, "segment");
    ExpectData(segment, {{"transition", {rows[i].transition}}, {"sense", {rows[i].sense}}});
    EXPECT_EQ(segment.result, rows[i].parent) << i;
    if (!rows[i].parentKind) continue;
    ASSERT_EQ(segment.children.size(), 1u) << i;
    EXPECT_EQ(segment.children[0].role, "parent");
    EXPECT_EQ(segment.children[0].kind, rows[i].parentKind);
    EXPECT_EQ(segment.children[0].id, rows[i].parentId);
  }

  KOVIExchangeCompositeCurve_var empty = Build(116);
  KOVListValKOVIExchangeCompositeCurveSegment_var* list = nullptr;
  EXPECT_EQ(empty->GetListOfSegments(list), S_FALSE);
  EXPECT_EQ(list, nullptr);
  // A segment that builds nothing still takes its place in the list.
  KOVIExchangeCompositeCurve_var unbuildable = Build(119);
  EXPECT_EQ(unbuildable->GetListOfSegments(list), S_OK);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 1);
  EXPECT_FALSE((*list)[1]);
  delete list;

  KOVIExchangeValidationProperties_var vp = Build(115);
  double x = 5, y = 5, z = 5, length = 5;
  EXPECT_EQ(vp->GetVPFromNode(nullptr, KOVIExchangeValidationProperties::SolidCentroid, x, y, z), E_FAIL);
  EXPECT_EQ(x, 5.0);
  EXPECT_EQ(vp->GetVPFromNode(nullptr, KOVIExchangeValidationProperties::WireLength, length), E_FAIL);
  EXPECT_EQ(length, -1.0);  // written even when there is none
  int n = 0;
  EXPECT_EQ(vp->GetVPFromNode(nullptr, KOVIExchangeValidationProperties::WireLength, n), E_NOINTERFACE);
}

TEST_F(Freeform, SegmentsAreEdgesOnTheirParent) {
  KOVIExchangeEdge_var forward = Build(112);
  KOVIExchangeEdge_var backward = Build(114);
  ASSERT_TRUE(forward);
  EXPECT_TRUE(forward->GetCurve());
  EXPECT_FALSE(forward->GetStartVertex());
  EXPECT_FALSE(forward->GetEndVertex());
  EXPECT_EQ(forward->IsReversed(), 0);
  EXPECT_EQ(backward->IsReversed(), 1);
  double tolerance = 0;
  EXPECT_EQ(forward->GetEdgeTolerance(&tolerance), E_FAIL);
  // A surface curve that is its own 3D curve gives no parent, and no endless walk.
  KOVIExchangeCompositeCurveSegment_var looping = Build(117);
  KOVIExchangeCurve_var parent;
  EXPECT_EQ(looping->GetParentCurve(parent), S_FALSE);
  EXPECT_FALSE(parent);
}

TEST_F(Freeform, BoundaryCurvesAreLoopsOfSegmentEdges) {
  KOVIExchangeLoop_var outer = Build(131);
  ASSERT_TRUE(outer);
  short flag = 9;
  EXPECT_EQ(outer->IsOuter(&flag), S_OK);
  EXPECT_EQ(flag, 1);  // until its surface says otherwise
  EXPECT_EQ(outer->EnumEdgeUses(), nullptr);
  KOVListValKOVIExchangeEdge_var* edges = outer->EnumEdges();
  ASSERT_NE(edges, nullptr);
  EXPECT_EQ(edges->Size(), 3);
  EXPECT_EQ(outer->EnumEdges(), edges);  // built once
  EXPECT_EQ((*edges)[3]->IsReversed(), 1);
  int kind = 0;
  EXPECT_EQ(outer->GetLoopKind(&kind), S_OK);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(outer->GetLoopKind(nullptr), S_OK);
  EXPECT_EQ(outer->GetNumberOf3DEdge(), S_OK);
  KOVIExchangeLoop_var empty = Build(133);
  EXPECT_EQ(empty->GetNumberOf3DEdge(), E_FAIL);
  ASSERT_NE(empty->EnumEdges(), nullptr);
  EXPECT_TRUE(empty->EnumEdges()->IsEmpty());
}

TEST_F(Freeform, CurveBoundedSurfaceListsItsOuterLoopFirst) {
  const KOVHostShapeWalk::Element e = Walk(132);
  EXPECT_EQ(e.kind, "curve_bounded_surface");
  EXPECT_EQ(e.result, S_OK);
  EXPECT_EQ(e.answers.at("basis"), S_OK);
  ASSERT_EQ(e.children.size(), 3u);
  EXPECT_EQ(e.children[0].role, "basis");
  EXPECT_EQ(e.children[0].kind, "plane");
  struct Row {
    const char* name;
    double outer;
    size_t edges;
  } rows[] = {{"outer", 1, 3}, {"inner", 0, 2}};
  for (size_t i = 0; i < 2; ++i) {
    const KOVHostShapeWalk::Element& loop = e.children[i + 1];
    EXPECT_EQ(loop.kind, "boundary");
    EXPECT_EQ(loop.name, rows[i].name);
    ExpectData(loop, {{"outer", {rows[i].outer}}});
    EXPECT_EQ(loop.children.size(), rows[i].edges) << rows[i].name;
    for (const auto& edge : loop.children) EXPECT_EQ(edge.kind, "segment");
  }
  KOVIExchangeTrimmedSurface_var surface = Build(132);
  EXPECT_EQ(surface->EnumLoops(), surface->EnumLoops());  // the same list object
  EXPECT_EQ(surface->InitTrimmedSurface(), S_OK);
  EXPECT_EQ(surface->GetTrimmedSurfaceInfo(), E_FAIL);
}

// Triangulated faces are elements while polyhedral import is allowed.
class FreeformMesh : public ::testing::Test {
 protected:
  void SetUp() override {
    options.SetPolyhedralAllowed(true);
    KOVStepTools::SetStepOptions(&options);
    DeleteInternalMapping();
    model = ReadData(
        "#1=COORDINATES_LIST('',9,((0.,0.,0.),(1.,0.,0.),(1.,1.,0.),(0.,1.,0.),(2.,0.,0.),(3.,0.,0.),(3.,1.,0.),"
        "(2.,1.,0.),(2.,2.,0.)));\n"
        "#2=TRIANGULATED_FACE('single normal',#1,4,((0.,0.,1.)),$,(1,2,3,4),((1,2,3),(1,3,4)));\n"
        "#3=TRIANGULATED_FACE('normals per point',#1,3,((0.,0.,1.),(0.,'x',1.),(1.,0.,0.)),$,(4,2,3),((1,2,3)));\n"
        "#4=COMPLEX_TRIANGULATED_FACE('strips and fans',#1,9,(),$,(1,2,3,4,5,6,7,8,9),((1,2,3,4,5)),((6,7,8,9)));\n"
        "#5=TRIANGULATED_FACE('no index list',#1,4,((0.,0.,1.)),$,(),((1,2,3),(1,3,4)));\n"
        "#6=TRIANGULATED_FACE('pnmax beyond the file',#1,2000000000,((0.,0.,1.)),$,(1,2,3),((1,2,3)));\n"
        "#7=TRIANGULATED_FACE('pnmax beyond the coordinates',#1,10,((0.,0.,1.)),$,(),((1,2,3)));\n"
        "#8=TRIANGULATED_FACE('index beyond the points',#1,3,((0.,0.,1.)),$,(1,2,3),((1,2,4)));\n"
        "#9=TRIANGULATED_FACE('no triangle',#1,3,((0.,0.,1.)),$,(1,2,3),());\n");
  }
  void TearDown() override {
    KOVStepTools::SetStepOptions(nullptr);
    DeleteInternalMapping();
  }
  KOVHostShapeWalk::Element Walk(DXSdaiInstanceId id) {
    KOVBaseUnknown_var element = InternalMapping()->Construct(model->FindInstance(id), 1.0, 10.0);
    EXPECT_TRUE(element) << "#" << id;
    return KOVHostShapeWalk::Describe(element.get());
  }
  KOVStepOptions options;
  std::unique_ptr<DXSdaiModel> model;
};

TEST_F(FreeformMesh, PointsNormalsAndTriangles) {
  struct Case {
    DXSdaiInstanceId id;
    std::map<std::string, std::vector<double>> data;
  } cases[] = {
      {2,
       {{"points", {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}},
        {"normals", {0, 0, 1}},
        {"single_normal", {1}},
        {"triangles", {0, 1, 2, 0, 2, 3}}}},
      // every normal announced is written; what is not a real reads 0
      {3, {{"points", {0, 10, 0, 10, 0, 0, 10, 10, 0}}, {"normals", {0, 0, 1, 0, 0, 1, 1, 0, 0}}, {"single_normal", {0}}}},
      {4, {{"normals", {}}, {"triangles", {0, 1, 2, 1, 3, 2, 2, 3, 4, 5, 6, 7, 5, 7, 8}}}},
      // an empty index list takes the coordinates in order
      {5, {{"points", {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}}, {"triangles", {0, 1, 2, 0, 2, 3}}}},
  };
  for (const Case& c : cases) {
    const KOVHostShapeWalk::Element e = Walk(c.id);
    EXPECT_EQ(e.kind, "mesh_surface") << c.id;
    EXPECT_EQ(e.result, S_OK) << c.id;
    ExpectData(e, c.data);
  }
}

TEST_F(FreeformMesh, CountsThatDisagreeSizeNoBuffer) {
  struct Case {
    DXSdaiInstanceId id;
    HRESULT info, data;
  } cases[] = {{6, E_FAIL, E_FAIL}, {7, E_FAIL, E_FAIL}, {8, S_OK, E_FAIL}, {9, E_FAIL, E_FAIL}};
  for (const Case& c : cases) {
    const KOVHostShapeWalk::Element e = Walk(c.id);
    EXPECT_EQ(e.answers.at("info"), c.info) << c.id;
    EXPECT_EQ(e.result, c.data) << c.id;
  }
  KOVIExchangeMeshSurface_var mesh = InternalMapping()->Construct(model->FindInstance(2), 1.0, 1.0);
  double p[12], n[3];
  int t[6];
  double* pp = p;
  double* np = n;
  int* tp = t;
  EXPECT_EQ(mesh->GetMeshSurfaceData(&pp, nullptr, &tp), E_INVALIDARG);
  EXPECT_EQ(mesh->GetMeshSurfaceData(nullptr, &np, &tp), E_INVALIDARG);
  EXPECT_EQ(mesh->GetMeshSurfaceData(&pp, &np, &tp), S_OK);
  KOVIExchangeSurface_var surface = mesh;
  KOVIID type{""};
  EXPECT_EQ(surface->GetSurfaceType(&type), S_OK);
  EXPECT_TRUE(type == KOVIExchangeMeshSurface::ClassIID());
  EXPECT_EQ(surface->GetNormal(0, nullptr, nullptr), E_NOTIMPL);
}

TEST_F(Freeform, SweptAndOffsetSurfaces) {
  const KOVHostShapeWalk::Element extrusion = Walk(210, 2.0);
  EXPECT_EQ(extrusion.kind, "extrusion");
  EXPECT_EQ(extrusion.result, S_OK);
  ExpectData(extrusion, {{"direction", {8, 0, 0}}, {"limits", {-1e50, 1e50}}});
  ASSERT_EQ(extrusion.children.size(), 1u);
  EXPECT_EQ(extrusion.children[0].role, "generatrix");
  EXPECT_EQ(extrusion.children[0].kind, "bspline_curve");
  ExpectData(extrusion.children[0], {{"degree", {3}}});

  const KOVHostShapeWalk::Element bare = Walk(211);
  EXPECT_EQ(bare.result, S_FALSE);  // direction and limits, no profile
  ExpectData(bare, {{"limits", {-1e50, 1e50}}});
  EXPECT_TRUE(bare.children.empty());

  const KOVHostShapeWalk::Element revolution = Walk(212);
  EXPECT_EQ(revolution.kind, "revolution");
  EXPECT_EQ(revolution.result, S_OK);
  ExpectData(revolution, {{"axis", {0, 0, 1}}, {"location", {0, 0, 0}}, {"angles", {0, KOV2PI}}});

  const KOVHostShapeWalk::Element offset = Walk(220, 2.0);
  EXPECT_EQ(offset.kind, "offset_surface");
  ExpectData(offset, {{"distance", {5}}});
  ASSERT_EQ(offset.children.size(), 1u);
  EXPECT_EQ(offset.children[0].kind, "plane");

  GetStepTrace()->Clear();
  const KOVHostShapeWalk::Element noBasis = Walk(221);
  EXPECT_EQ(noBasis.result, S_OK);  // the distance is still answered
  EXPECT_EQ(noBasis.answers.at("basis"), S_FALSE);
  EXPECT_TRUE(GetStepTrace()->Contains("<E> Erreur dans KOVStepImpOffsetSurface::GetOffsetSurfaceBasicSurface"));
}

TEST_F(Freeform, RelimitedRevolutionRelimitsItsProfile) {
  struct Case {
    DXSdaiInstanceId id;
    HRESULT result;
    bool generatrix, relimited;
  } cases[] = {{212, S_OK, true, true},
               {213, S_FALSE, false, false},
               {214, S_FALSE, false, false}};  // a composite profile is no curve element
  for (const Case& c : cases) {
    KOVBaseUnknown_var element = Build(c.id);
    auto* surface = dynamic_cast<KOVStepImpSurface*>(element->GetImpl());
    ASSERT_NE(surface, nullptr);
    surface->SetParameterRelimitation(0.0, KOVPI, 1.0, 2.0);
    KOVIExchangeSurfaceOfRevolution_var revolution = element;
    double axis[3], location[3], start = 9, end = 9;
    KOVIExchangeCurve_var generatrix;
    EXPECT_EQ(revolution->GetSurfaceOfRevolutionData(axis, location, &start, &end, generatrix), c.result) << c.id;
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, KOVPI);
    EXPECT_EQ(!!generatrix, c.generatrix) << c.id;
    if (!c.relimited) continue;
    double first = 0, second = 0;
    EXPECT_EQ(generatrix->GetParamExtents(&first, &second), S_OK);
    EXPECT_EQ(first, 1.0);
    EXPECT_EQ(second, 2.0);
  }
}

}  // namespace
