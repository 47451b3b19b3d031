// Edge cases of the topology elements: bound order, reversed loops, poly-loop sharing, shells, solids, GVP defaults.
#include "KOVIExchangeFace.h"
#include "KOVIExchangePropertyOnGeometricalElement.h"
#include "KOVIExchangeShell.h"
#include "KOVIExchangeVolume.h"
#include "KOVStepImpCurve.h"
#include "KOVStepImpOrientedEdge.h"
#include "KOVStepMapping.h"
#include "KOVStepTools.h"
#include "ShapeFixture.h"

namespace {

// One model serves the whole fixture, and the tests name its instances by these numbers, so
// renumbering a line means changing the cases too. Line #45 runs along the x axis from the origin;
// most edges lie on it even where their vertices do not, which the projection test uses. Forward
// references, such as #43 to #44, are allowed in a STEP file. ReadData adds the header and the
// closing lines.
const char* kData =
    "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
    "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
    "#3=CARTESIAN_POINT('',(0.,1.,0.));\n"
    "#4=CARTESIAN_POINT('',(0.,0.,1.));\n"
    "#5=DIRECTION('',(0.,0.,1.));\n"
    "#6=AXIS2_PLACEMENT_3D('',#1,#5,$);\n"
    "#7=PLANE('',#6);\n"
    // A tetrahedron of poly loops.
    "#10=POLY_LOOP('',(#1,#3,#2));\n"
    "#11=POLY_LOOP('',(#1,#2,#4));\n"
    "#12=POLY_LOOP('',(#2,#3,#4));\n"
    "#13=POLY_LOOP('',(#3,#1,#4));\n"
    "#14=FACE_OUTER_BOUND('',#10,.T.);\n"
    "#15=FACE_OUTER_BOUND('',#11,.T.);\n"
    "#16=FACE_OUTER_BOUND('',#12,.T.);\n"
    "#17=FACE_OUTER_BOUND('',#13,.T.);\n"
    "#18=FACE_SURFACE('',(#14),#7,.T.);\n"
    "#19=FACE_SURFACE('',(#15),#7,.T.);\n"
    "#20=FACE_SURFACE('',(#16),#7,.T.);\n"
    "#21=FACE_SURFACE('',(#17),#7,.T.);\n"
    "#22=CLOSED_SHELL('',(#18,#19,#20,#21));\n"
    "#23=FACETED_BREP('tet',#22);\n"
    // Three loops through the points 1 and 2, the second one in a reversed bound.
    "#30=POLY_LOOP('',(#1,#2,#3));\n"
    "#31=POLY_LOOP('',(#2,#1,#4));\n"
    "#32=POLY_LOOP('',(#1,#2,#4));\n"
    "#33=FACE_OUTER_BOUND('',#30,.T.);\n"
    "#34=FACE_BOUND('',#31,.F.);\n"
    "#35=FACE_OUTER_BOUND('',#32,.T.);\n"
    "#36=FACE_SURFACE('',(#33),#7,.T.);\n"
    "#37=FACE_SURFACE('',(#34),#7,.T.);\n"
    "#38=FACE_SURFACE('',(#35),#7,.T.);\n"
    "#39=OPEN_SHELL('',(#36,#37,#38));\n"
    // Edges and loops.
    "#40=VERTEX_POINT('',#1);\n"
    "#41=VERTEX_POINT('',#2);\n"
    "#42=VERTEX_POINT('',#3);\n"
    "#43=VECTOR('',#44,1.);\n"
    "#44=DIRECTION('',(1.,0.,0.));\n"
    "#45=LINE('',#1,#43);\n"
    "#46=EDGE_CURVE('e1',#40,#41,#45,.T.);\n"
    "#47=EDGE_CURVE('e2',#41,#42,#45,.T.);\n"
    "#48=EDGE_CURVE('e3',#42,#40,#45,.F.);\n"
    "#49=ORIENTED_EDGE('',*,*,#46,.T.);\n"
    "#50=ORIENTED_EDGE('',*,*,#47,.F.);\n"
    "#51=ORIENTED_EDGE('',*,*,#48,.T.);\n"
    "#52=EDGE_LOOP('',(#49,#50,#51));\n"
    "#53=FACE_BOUND('',#52,.F.);\n"
    "#54=EDGE_LOOP('',(#49,#40,#51));\n"
    "#55=EDGE_LOOP('',());\n"
    "#56=POLY_LOOP('',$);\n"
    "#57=FACE_OUTER_BOUND('outer',#52,.T.);\n"
    "#58=FACE_BOUND('inner',#54,.T.);\n"
    "#59=FACE_OUTER_BOUND('second outer',#55,.T.);\n"
    "#60=ADVANCED_FACE('inner first',(#58,#57),#7,.T.);\n"
    "#61=ADVANCED_FACE('no outer',(#58,#53),#7,.T.);\n"
    "#62=ADVANCED_FACE('two outers',(#57,#59),#7,.T.);\n"
    "#63=ADVANCED_FACE('reversed',(#53),#7,.T.);\n"
    // Lines: vertices off the line; a zero direction; a vertex without a point.
    "#70=CARTESIAN_POINT('',(1.,2.,0.));\n"
    "#71=CARTESIAN_POINT('',(3.,-1.,5.));\n"
    "#72=VERTEX_POINT('',#70);\n"
    "#73=VERTEX_POINT('',#71);\n"
    "#74=EDGE_CURVE('off',#72,#73,#45,.T.);\n"
    "#75=DIRECTION('',(0.,0.,0.));\n"
    "#76=VECTOR('',#75,1.);\n"
    "#77=LINE('',#1,#76);\n"
    "#78=EDGE_CURVE('zero',#72,#73,#77,.T.);\n"
    "#79=VERTEX_POINT('',$);\n"
    "#80=EDGE_CURVE('pointless',#72,#79,#45,.T.);\n"
    "#81=SURFACE_OF_REVOLUTION('',$,#82);\n"
    "#82=AXIS1_PLACEMENT('',#1,#5);\n"
    "#83=ADVANCED_FACE('revolved',(#57),#81,.T.);\n"
    "#84=ADVANCED_FACE('plain',(#57),#7,.F.);\n"
    "#85=ORIENTED_FACE('',*,#84,.F.);\n"
    "#86=CLOSED_SHELL('',(#84,#85));\n"
    "#87=ORIENTED_CLOSED_SHELL('',*,#86,.T.);\n"
    "#88=MANIFOLD_SOLID_BREP('plain',#86);\n"
    "#89=EDGE_CURVE('against',#73,#72,#45,.F.);\n";

// The model is read once per suite and shared, and the helpers turn elements into plain values
// that can be compared. Build makes the element of an instance through the internal mapping, Uses
// and Outers flatten a face's loops in the order the face gives them.
class TopologyElements : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { model = ReadData(kData).release(); }
  // The mapping is deleted before the model, since it was filled from the model's instances.
  static void TearDownTestSuite() {
    DeleteInternalMapping();
    delete model;
    model = nullptr;
  }
  // Both unit factors are 1, so coordinates come out as they are written in the data.
  static KOVBaseUnknown_var Build(DXSdaiInstanceId id) {
    return InternalMapping()->Construct(model->FindInstance(id), 1.0, 1.0);
  }
  // Zero stands for no id: it is returned when the element is null or does not offer the property
  // interface.
  static int Id(KOVBaseUnknown* element) {
    int id = 0;
    KOVIExchangeProperty_var property{KOVBaseUnknown_var(element)};
    if (property) property->GetId(id);
    return id;
  }
  // The uses of the face's loops: (edge id, orientation) per loop.
  static std::vector<std::vector<std::pair<int, int>>> Uses(KOVIExchangeFace* face) {
    std::vector<std::vector<std::pair<int, int>>> out;
    for (const KOVIExchangeLoop_var& loop : *face->EnumLoops()) {
      out.emplace_back();
      // A null list and an empty one both leave an empty entry, so a loop without uses keeps its
      // place in the result.
      if (KOVListValKOVIExchangeEdgeUse_var* uses = loop->EnumEdgeUses())
        for (const KOVIExchangeEdgeUse_var& use : *uses)
          out.back().emplace_back(Id(use->GetEdge().get()), use->GetOrientation());
    }
    return out;
  }
  static std::vector<short> Outers(KOVIExchangeFace* face) {
    std::vector<short> out;
    for (const KOVIExchangeLoop_var& loop : *face->EnumLoops()) {
      // The start value -1 shows up in the comparison if IsOuter does not write an answer.
      short outer = -1;
      loop->IsOuter(&outer);
      out.push_back(outer);
    }
    return out;
  }
  static DXSdaiModel* model;
};
DXSdaiModel* TopologyElements::model = nullptr;

using UseList = std::vector<std::vector<std::pair<int, int>>>;

// Orientation 0 is a use along its edge and 1 a use against it. Loop #52 reads 46 forward, 47
// reversed, 48 forward. In the reversed bound #53 both the order and the orientations turn round,
// giving 48 reversed, 47 forward, 46 reversed.
TEST_F(TopologyElements, FaceLoopsComeOuterFirstAndReversedBoundsRunBackwards) {
  struct Case {
    DXSdaiInstanceId face;
    UseList uses;
    std::vector<short> outers;
  } cases[] = {
      // The outer bound before the inner one listed first; the inner loop leaves out its vertex member.
      {60, {{{46, 0}, {47, 1}, {48, 0}}, {{46, 0}, {48, 0}}}, {1, 0}},
      // No outer bound: every loop, in reverse file order, each with its outer flag 0.
      {61, {{{48, 1}, {47, 0}, {46, 1}}, {{46, 0}, {48, 0}}}, {0, 0}},
      // A second outer bound joins the others without being made outer.
      {62, {{{46, 0}, {47, 1}, {48, 0}}, {}}, {1, 0}},
      {63, {{{48, 1}, {47, 0}, {46, 1}}}, {0}},
  };
  for (const Case& c : cases) {
    KOVIExchangeFace_var face = Build(c.face);
    ASSERT_TRUE(face) << "#" << c.face;
    EXPECT_EQ(Uses(face.get()), c.uses) << "#" << c.face;
    EXPECT_EQ(Outers(face.get()), c.outers) << "#" << c.face;
  }
}

TEST_F(TopologyElements, EmptyLoopsAnswerNullOnceOrAlways) {
  KOVIExchangeLoop_var edgeLoop = Build(55);
  ASSERT_TRUE(edgeLoop);
  // The order of these calls matters: the first one on an empty edge loop answers null, later ones
  // an empty list. A poly loop without a polygon keeps answering null.
  EXPECT_EQ(edgeLoop->EnumEdgeUses(), nullptr);
  ASSERT_NE(edgeLoop->EnumEdgeUses(), nullptr);
  EXPECT_TRUE(edgeLoop->EnumEdgeUses()->IsEmpty());
  KOVIExchangeLoop_var polyLoop = Build(56);
  EXPECT_EQ(polyLoop->EnumEdgeUses(), nullptr);
  EXPECT_EQ(polyLoop->EnumEdgeUses(), nullptr);
  EXPECT_EQ(polyLoop->EnumEdges(), nullptr);
  // A poly loop refuses this question before it looks at the pointer, so null can be passed.
  EXPECT_EQ(polyLoop->GetLoopKind(nullptr), E_NOINTERFACE);
  EXPECT_EQ(polyLoop->GetNumberOf3DEdge(), E_NOTIMPL);
  short outer = -1;
  EXPECT_EQ(polyLoop->IsOuter(&outer), S_OK);
  EXPECT_EQ(outer, 0);
}

// The four triangles of the tetrahedron give 12 uses of 6 edges. Neighbouring faces run through a
// common side in opposite directions: #10 goes from point 1 to point 3 and #13 from 3 to 1, so the
// second use finds the edge of the first and takes orientation 1.
TEST_F(TopologyElements, PolyLoopsOfAShellShareTheirEdgesOnce) {
  KOVIExchangeVolume_var solid = Build(23);
  ASSERT_TRUE(solid);
  KOVIExchangeShell_var shell = (*solid->EnumShells())[1];
  unsigned char faceted = 0;
  KOVIExchangePropertyOnGeometricalElement_var property(shell);
  ASSERT_EQ(property->IsFacetedGeometry(faceted), S_OK);
  EXPECT_EQ(faceted, 1);
  // Keyed by address, as sharing means the very same edge object and not an equal copy. The solid
  // keeps the edges alive while they are compared.
  std::map<KOVIExchangeEdge*, std::vector<int>> uses;
  for (const KOVIExchangeFace_var& face : *shell->EnumFaces()) {
    KOVListValKOVIExchangeEdgeUse_var* list = (*face->EnumLoops())[1]->EnumEdgeUses();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Size(), 3);
    for (const KOVIExchangeEdgeUse_var& use : *list) {
      EXPECT_FALSE(use->GetPCurve());
      uses[use->GetEdge().get()].push_back(use->GetOrientation());
    }
  }
  EXPECT_EQ(uses.size(), 6u);
  // Faces are visited in shell order, so the forward use that created the edge comes first and the
  // reversed one second.
  for (const auto& [edge, orientations] : uses) EXPECT_EQ(orientations, (std::vector<int>{0, 1}));
  // Once the shell is walked, no poly-loop edge remains counted.
  EXPECT_EQ(KOVStepImpOrientedEdge::PolyLoopEdgeCount(), 0);
}

// Loop #30 runs from point 1 to point 2 and creates an edge; #31 runs from 2 to 1 and shares it
// with orientation 1. Loop #32 runs from 1 to 2 again, but that edge already has its two uses, so
// a new one is made. The .F. on bound #34 changes nothing: its first use still goes from 2 to 1.
TEST_F(TopologyElements, AThirdLoopThroughTwoPointsGetsANewEdgeAndAReversedBoundKeepsThePolygon) {
  KOVIExchangeShell_var shell = Build(39);
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->IsClosed(), E_FAIL);
  // The orientation is returned as an int, so a shell that is not closed puts the failure code
  // itself into the result, and a caller must check for it before using the value as a sign.
  EXPECT_EQ(shell->GetOrientation(), static_cast<int>(E_FAIL));
  std::vector<std::pair<KOVIExchangeEdge*, int>> firstUses;
  std::vector<std::vector<double>> starts;
  for (const KOVIExchangeFace_var& face : *shell->EnumFaces()) {
    KOVIExchangeEdgeUse_var use = (*(*face->EnumLoops())[1]->EnumEdgeUses())[1];
    firstUses.emplace_back(use->GetEdge().get(), use->GetOrientation());
    double p[3] = {0, 0, 0};
    // This is the start of the edge, not of the use. The second use runs from point 2 to point 1,
    // yet its edge still starts at point 1, the origin.
    ASSERT_EQ(use->GetEdge()->GetStartVertex()->GetPoint(p), S_OK);
    starts.emplace_back(p, p + 3);
  }
  ASSERT_EQ(firstUses.size(), 3u);
  EXPECT_EQ(firstUses[0].first, firstUses[1].first);
  EXPECT_EQ(firstUses[0].second, 0);
  EXPECT_EQ(firstUses[1].second, 1);
  EXPECT_NE(firstUses[2].first, firstUses[0].first);
  EXPECT_EQ(firstUses[2].second, 0);
  for (const auto& start : starts) ExpectNear(start, {0, 0, 0}, "the shared edge starts at the first loop's start");
  // A poly-loop edge is a new two-point line on every call, relimited by its points.
  KOVIExchangeCurve_var a = firstUses[0].first->GetCurve();
  KOVIExchangeCurve_var b = firstUses[0].first->GetCurve();
  // Both curves are held at this moment, so different addresses do prove two objects.
  EXPECT_NE(a.get(), b.get());
  double s[3], e[3];
  ASSERT_EQ(a->GetEndPoints(s, e), S_OK);
  ExpectNear({e[0], e[1], e[2]}, {1, 0, 0}, "end");
}

// The supporting line is the x axis, so vertex (1,2,0) projects to (1,0,0) and (3,-1,5) to
// (3,0,0). Edge #89 names the same vertices the other way round with sense .F., and its curve
// therefore has the same ends as that of #74, while IsReversed answers 1.
TEST_F(TopologyElements, EdgesOnLinesAreRelimitedByTheProjectionsOfTheirVertices) {
  struct Case {
    DXSdaiInstanceId edge;
    HRESULT endPoints;
    std::vector<double> start, end;
    int reversed;
  } cases[] = {
      {74, S_OK, {1, 0, 0}, {3, 0, 0}, 0},
      {78, S_OK, {1, 2, 0}, {3, -1, 5}, 0},  // a line without direction projects nothing
      {80, E_NOINTERFACE, {}, {}, 0},        // a vertex without point leaves the curve unrelimited
      {89, S_OK, {1, 0, 0}, {3, 0, 0}, 1},   // against its line: relimited from the end vertex
  };
  for (const Case& c : cases) {
    KOVIExchangeEdge_var edge = Build(c.edge);
    ASSERT_TRUE(edge) << "#" << c.edge;
    KOVIExchangeCurve_var curve = edge->GetCurve();
    ASSERT_TRUE(curve);
    // Unlike the edge of a poly loop, an edge curve keeps its curve and returns the same object on
    // a second call.
    EXPECT_EQ(edge->GetCurve().get(), curve.get()) << "the curve is built once";
    double s[3] = {0, 0, 0}, e[3] = {0, 0, 0};
    EXPECT_EQ(curve->GetEndPoints(s, e), c.endPoints) << "#" << c.edge;
    // Where the curve is not relimited the call fails, and the ends are not compared.
    if (c.endPoints == S_OK) {
      ExpectNear({s[0], s[1], s[2]}, c.start, "start");
      ExpectNear({e[0], e[1], e[2]}, c.end, "end");
    }
    EXPECT_EQ(edge->IsReversed(), c.reversed);
    EXPECT_EQ(edge->GetEdgeTolerance(nullptr), E_NOINTERFACE);
    EXPECT_EQ(edge->GetEdgeFlags(nullptr), 1);
  }
  KOVIExchangeEdge_var pointless = Build(80);
  double p[3] = {7, 7, 7};
  // A vertex without a point fails and leaves the caller's array as it was, so the result must be
  // checked before the coordinates are used.
  EXPECT_EQ(pointless->GetEndVertex()->GetPoint(p), E_FAIL);
  ExpectNear({p[0], p[1], p[2]}, {7, 7, 7}, "untouched");
}

TEST_F(TopologyElements, OrientedEdgeFlipsAndFacesAnswerTheirParametrisationFromTheirGeometry) {
  KOVBaseUnknown_var use = Build(50);
  // The flip is tested on the implementation object behind the interface, hence the cast.
  auto* impl = dynamic_cast<KOVStepImpOrientedEdge*>(use->GetImpl());
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->GetOrientation(), 1);
  impl->FlipOrientation();
  EXPECT_EQ(impl->GetOrientation(), 0);
  struct Case {
    DXSdaiInstanceId face;
    int reversed;
  } cases[] = {{83, 1}, {84, 1}, {60, 0}};
  // Asked before and after GetSurface, because the answer must not depend on whether the surface
  // has already been built.
  for (const Case& c : cases) {
    KOVIExchangeFace_var face = Build(c.face);
    EXPECT_EQ(face->IsParamReversed(), c.reversed) << "#" << c.face << " before its surface";
    face->GetSurface();
    EXPECT_EQ(face->IsParamReversed(), c.reversed) << "#" << c.face << " after its surface";
    EXPECT_EQ(face->GetFaceTolerance(nullptr), 1);
  }
}

// Shell #87 wraps #86, whose two members are face #84 and the oriented face #85 around that same
// #84. Both wrappers disappear: two faces are listed, the second again with id 84, and the .F. of
// #85 survives as the -1 among the orientations.
TEST_F(TopologyElements, ShellsUnwrapOrientedFacesAndShellsAndAnswerValidationDefaults) {
  KOVIExchangeShell_var shell = Build(87);
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->IsClosed(), S_OK);
  EXPECT_EQ(shell->GetOrientation(), 1);
  KOVRawCollint* orientations = nullptr;
  ASSERT_EQ(shell->GetFaceOrientations(&orientations), S_OK);
  ASSERT_NE(orientations, nullptr);
  EXPECT_EQ(*orientations, (KOVRawCollint{1, -1}));
  ASSERT_EQ(shell->EnumFaces()->Size(), 2);
  EXPECT_EQ(Id((*shell->EnumFaces())[2].get()), 84);
  KOVIExchangeVolume_var solid = Build(88);
  // The validation switch is global, so its value is kept and put back. The checks in between are
  // EXPECTs, which do not leave the test early and so cannot skip the restore.
  const int saved = KOVStepTools::IsImportGVP();
  double centroid[3] = {9, 9, 9}, volume = 0, area = 0;
  KOVStepTools::SetImportGVP(1);
  // With the switch on and no validation properties in the data, the call succeeds: the centroid
  // is the origin, and -1 stands for an unknown volume or area. With the switch off the same calls
  // fail.
  EXPECT_EQ(solid->GetGVP(centroid, &volume, &area), S_OK);
  ExpectNear({centroid[0], centroid[1], centroid[2], volume, area}, {0, 0, 0, -1, -1}, "volume defaults");
  // The outputs are spoiled again so that the shell's own call has to write them.
  centroid[0] = 9;
  area = 0;
  EXPECT_EQ(shell->GetGVP(centroid, &area), S_OK);
  ExpectNear({centroid[0], centroid[1], centroid[2], area}, {0, 0, 0, -1}, "shell defaults");
  KOVStepTools::SetImportGVP(0);
  EXPECT_EQ(solid->GetGVP(centroid, &volume, &area), E_FAIL);
  EXPECT_EQ(shell->GetGVP(centroid, &area), E_FAIL);
  KOVStepTools::SetImportGVP(saved);
  short mesh = -1;
  KOVIExchangePropertyOnGeometricalElement_var property(solid);
  EXPECT_EQ(property->IsMeshGeometry(mesh), S_OK);
  EXPECT_EQ(mesh, 0);
}

// A broken solid: a use without edge, an edge of the wrong kind, an edge without vertices, a face without
// bounds. Each answers E_FAIL on itself, and the rest of the solid still arrives.
TEST(BrokenTopology, EachBrokenElementFailsAloneAndTheRestArrives) {
  // Loop #16 holds a good use, one without an edge (#13) and one whose edge is a plane (#14). Loop
  // #17 uses edge #11, which has a curve but no vertices, and then the good edge again. Face #22
  // has an empty list of bounds.
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
      "#3=DIRECTION('',(1.,0.,0.));\n"
      "#4=VECTOR('',#3,1.);\n"
      "#5=LINE('',#1,#4);\n"
      "#6=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
      "#7=PLANE('',#6);\n"
      "#8=VERTEX_POINT('',#1);\n"
      "#9=VERTEX_POINT('',#2);\n"
      "#10=EDGE_CURVE('good',#8,#9,#5,.T.);\n"
      "#11=EDGE_CURVE('no vertices',$,$,#5,.T.);\n"
      "#12=ORIENTED_EDGE('',*,*,#10,.T.);\n"
      "#13=ORIENTED_EDGE('',*,*,$,.T.);\n"
      "#14=ORIENTED_EDGE('',*,*,#7,.T.);\n"
      "#15=ORIENTED_EDGE('',*,*,#11,.F.);\n"
      "#16=EDGE_LOOP('',(#12,#13,#14));\n"
      "#17=EDGE_LOOP('',(#15,#12));\n"
      "#18=FACE_OUTER_BOUND('',#16,.T.);\n"
      "#19=FACE_OUTER_BOUND('',#17,.T.);\n"
      "#20=ADVANCED_FACE('missing edge',(#18),#7,.T.);\n"
      "#21=ADVANCED_FACE('edge without vertices',(#19),#7,.T.);\n"
      "#22=ADVANCED_FACE('no bounds',(),#7,.T.);\n"
      "#23=CLOSED_SHELL('',(#20,#21,#22));\n"
      "#24=MANIFOLD_SOLID_BREP('broken',#23);\n"
      "#25=(GEOMETRIC_REPRESENTATION_CONTEXT(3) REPRESENTATION_CONTEXT('',''));\n"
      "#26=ADVANCED_BREP_SHAPE_REPRESENTATION('',(#24),#25);\n");
  auto* representation = new ShapeRepresentation(model.get(), nullptr, "part", nullptr);
  KOVHostShapeWalk::Topology topology;
  // This form of the walk also collects edges and vertices by instance id, so that the uses can
  // refer to them by number.
  const auto elements = KOVHostShapeWalk::Walk(representation, topology);
  representation->Release();
  ASSERT_EQ(elements.size(), 1u);
  ASSERT_EQ(elements[0].shells.size(), 1u);
  const auto& faces = elements[0].shells[0].faces;
  ASSERT_EQ(faces.size(), 3u);
  ASSERT_EQ(faces[0].loops.size(), 1u);
  const auto& uses = faces[0].loops[0].uses;
  ASSERT_EQ(uses.size(), 3u);
  EXPECT_EQ(uses[0].result, S_OK);
  EXPECT_EQ(uses[0].edge, 10);
  // A use that failed keeps its position in the loop with edge id 0. Dropping it would shift the
  // uses that follow.
  for (int k : {1, 2}) {
    EXPECT_EQ(uses[static_cast<size_t>(k)].result, E_FAIL) << k;
    EXPECT_EQ(uses[static_cast<size_t>(k)].edge, 0) << k;
  }
  // The failure stays with the two uses: their face still answers S_OK.
  EXPECT_EQ(faces[0].result, S_OK);
  EXPECT_EQ(faces[1].result, S_OK);
  EXPECT_EQ(faces[2].result, E_FAIL);
  EXPECT_TRUE(faces[2].loops.empty());
  // The face without bounds fails, yet its plane is still described.
  ASSERT_TRUE(faces[2].surface);
  EXPECT_EQ(faces[2].surface->kind, "plane");
  // Edge 10 is used in both loops but recorded once, and the two broken uses add no edge.
  ASSERT_EQ(topology.edges.size(), 2u);
  EXPECT_EQ(topology.edges.at(10).result, S_OK);
  EXPECT_EQ(topology.edges.at(11).result, E_FAIL);
  // Zero stands for a missing vertex, in the way a use without an edge has edge id 0.
  EXPECT_EQ(topology.edges.at(11).start, 0);
  ASSERT_TRUE(topology.edges.at(11).curve);
  // The curve of #11 exists but was not relimited, having no vertices to take its ends from; it
  // answers like the curve of an edge whose vertex has no point.
  EXPECT_EQ(topology.edges.at(11).curve->answers.at("end_points"), E_NOINTERFACE);
  EXPECT_EQ(topology.vertices.size(), 2u);
  const auto counts = KOVHostShapeWalk::CountTopology(elements, topology);
  EXPECT_EQ(counts.solids, 1u);
  EXPECT_EQ(counts.shells, 1u);
  // The count includes the face that failed.
  EXPECT_EQ(counts.faces, 3u);
  // Deleted while the local model still exists, in the same order as the suite's tear-down above.
  DeleteInternalMapping();
}

}  // namespace

namespace {

// The three curves differ in their segments: #5 has one, #6 lists the same segment twice and #7
// has none. Emptiness shows in the status of GetNumberOf3DEdge alone; the other answers are the
// same for the three.
TEST(BoundaryCurves, OuterByDefaultSegmentsAsEdgesAndAnEmptyCurveFails) {
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
      "#3=POLYLINE('',(#1,#2));\n"
      "#4=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#3);\n"
      "#5=BOUNDARY_CURVE('',(#4),.F.);\n"
      "#6=OUTER_BOUNDARY_CURVE('',(#4,#4),.F.);\n"
      "#7=BOUNDARY_CURVE('',(),.F.);\n");
  struct Case {
    DXSdaiInstanceId id;
    HRESULT edges3D;
  } cases[] = {{5, S_OK}, {6, S_OK}, {7, E_FAIL}};
  for (const Case& c : cases) {
    KOVIExchangeLoop_var loop = InternalMapping()->Construct(model->FindInstance(c.id), 1.0, 1.0);
    ASSERT_TRUE(loop) << "#" << c.id;
    short outer = -1;
    EXPECT_EQ(loop->IsOuter(&outer), S_OK);
    // A plain BOUNDARY_CURVE answers outer as well, whereas a poly loop outside a face answers 0.
    EXPECT_EQ(outer, 1);
    int kind = 0;
    EXPECT_EQ(loop->GetLoopKind(&kind), S_OK);
    EXPECT_EQ(kind, 2);
    // Null here does not mean an empty loop: the segments are reached through EnumEdges, without
    // uses or orientations.
    EXPECT_EQ(loop->EnumEdgeUses(), nullptr);
    // The value is a status and not a number of edges: the curve with two segments also gives
    // S_OK.
    EXPECT_EQ(loop->GetNumberOf3DEdge(), c.edges3D) << "#" << c.id;
    KOVListValKOVIExchangeEdge_var* edges = loop->EnumEdges();
    // For the empty curve too the list exists, so the failure has to be read from the status above
    // and not from a null pointer.
    ASSERT_NE(edges, nullptr);
    EXPECT_EQ(loop->EnumEdges(), edges) << "built once";
    for (const KOVIExchangeEdge_var& edge : *edges) EXPECT_TRUE(edge);
  }
  DeleteInternalMapping();
}

}  // namespace
