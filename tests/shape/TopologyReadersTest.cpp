// Tessellated-face and topology readers: triangles, strips and fans within bounds, bounds and edge attributes.
#include "KOVStepOptions.h"
#include "KOVStepReadTessellated.h"
#include "KOVStepReadTopology.h"
#include "KOVStepTools.h"
#include "ShapeFixture.h"

namespace {

const char* kData =
    "#1=COORDINATES_LIST('',9,((0.,0.,0.),(1.,0.,0.),(1.,1.,0.),(0.,1.,0.),(2.,0.,0.),(2.,1.,0.),(3.,0.,0.),"
    "(3.,1.,0.),(4.,0.,0.)));\n"
    "#2=TRIANGULATED_FACE('',#1,4,((0.,0.,1.)),$,(1,2,3,4),((1,2,3),(1,3,4)));\n"
    "#3=COMPLEX_TRIANGULATED_FACE('',#1,9,((0.,0.,1.),(0.,0.,1.)),$,(1,2,3,4,5,6,7,8,9),((1,2,3,4,5)),"
    "((6,7,8,9)));\n"
    "#4=TRIANGULATED_FACE('',#1,4,((0.,0.,1.)),$,(1,2,3,4),((1,2,3,4)));\n"
    "#5=TRIANGULATED_FACE('',#1,$,(),$,(1,2,3),((1,2,3)));\n"
    "#6=TRIANGULATED_FACE('',#1,3,((0.,0.,1.)),$,(1,2,3),((1,2,4)));\n"
    "#7=TRIANGULATED_FACE('',#1,3,((0.,0.,1.)),$,(1,2,0),((1,2,3)));\n"
    "#8=TRIANGULATED_FACE('',#1,3,((0.,0.,1.)),$,(1,2,10),((1,2,3)));\n"
    "#9=COMPLEX_TRIANGULATED_FACE('',#1,9,((0.,0.,1.)),$,(1,2,3,4,5,6,7,8,9),((1,2)),());\n"
    "#10=COORDINATES_LIST('',2,((0.,0.,0.),(1.,2.)));\n"
    "#11=TRIANGULATED_FACE('',#10,2,((0.,0.,1.)),$,(1,2),((1,2,1)));\n"
    "#12=TESSELLATED_VERTEX('',#1,$,3);\n"
    "#13=TESSELLATED_VERTEX('',#1,$,0);\n"
    "#20=CARTESIAN_POINT('',(1.,2.,3.));\n"
    "#21=VERTEX_POINT('',#20);\n"
    "#22=EDGE_LOOP('',(#23,#24));\n"
    "#23=ORIENTED_EDGE('',*,*,#25,.F.);\n"
    "#24=ORIENTED_EDGE('',*,*,#25,.T.);\n"
    "#25=EDGE_CURVE('',#21,#21,#20,.F.);\n"
    "#26=FACE_BOUND('',#22,.F.);\n"
    "#27=FACE_OUTER_BOUND('',#22,.T.);\n"
    "#28=ADVANCED_FACE('',(#26,#27),#20,$);\n"
    "#29=ADVANCED_FACE('',(#26,$),#20,.T.);\n";

class TopologyReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { model = ReadData(kData).release(); }
  static void TearDownTestSuite() {
    delete model;
    model = nullptr;
  }
  static DXSdaiAppInstance* I(DXSdaiInstanceId id) { return model->FindInstance(id); }
  static DXSdaiModel* model;
};
DXSdaiModel* TopologyReaders::model = nullptr;

TEST_F(TopologyReaders, TrianglesStripsAndFansStayWithinTheFaceAndTheCallersCount) {
  struct Case {
    DXSdaiInstanceId face;
    int count;            // the triangle count answered
    int capacity;         // the caller's triangle count
    int answer;           // of the triangle reader
    std::vector<int> indices;
  } cases[] = {
      {2, 2, 2, 1, {0, 1, 2, 0, 2, 3}},
      {3, 5, 5, 1, {0, 1, 2, 1, 3, 2, 2, 3, 4, 5, 6, 7, 5, 7, 8}},
      {3, 5, 4, 0, {}},  // more triangles than the caller has room for
      {4, 1, 1, 0, {}},  // a triangle of four indices
      {6, 1, 1, 0, {}},  // an index beyond PNMAX
      {9, 0, 0, 0, {}},  // a strip of two indices is no strip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "#" << c.face << " capacity " << c.capacity);
    EXPECT_EQ(KOVStepReadTessTriangleCount(I(c.face)), c.count);
    std::vector<int> indices(static_cast<size_t>(3 * c.capacity + 3), -7);
    EXPECT_EQ(KOVStepReadTessFaceTriangles(I(c.face), c.capacity, indices.data()), c.answer);
    for (size_t k = static_cast<size_t>(3 * c.capacity); k < indices.size(); ++k)
      EXPECT_EQ(indices[k], -7) << "written past the caller's count at " << k;
    if (c.answer) {
      EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 3 * c.capacity), c.indices);
    }
  }
}

TEST_F(TopologyReaders, FaceInformationAndIndexedPoints) {
  int pnmax = -1, normals = -1, triangles = -1;
  short single = -1;
  EXPECT_EQ(KOVStepReadTessFaceInfo(I(2), &pnmax, &normals, &triangles, &single), 1);
  EXPECT_EQ(pnmax, 4);
  EXPECT_EQ(normals, 1);
  EXPECT_EQ(single, 1);
  EXPECT_EQ(triangles, 2);
  EXPECT_EQ(KOVStepReadTessFaceInfo(I(5), &pnmax, &normals, &triangles, &single), 1);
  EXPECT_EQ(pnmax, 0);
  EXPECT_EQ(single, 0);
  struct Case {
    DXSdaiInstanceId face;
    int n;
    int answer;
  } cases[] = {{2, 4, 1}, {2, 3, 0}, {7, 3, 0}, {8, 3, 0}, {11, 2, 0}};
  for (const Case& c : cases) {
    std::vector<double> points(static_cast<size_t>(3 * c.n), 0.0);
    EXPECT_EQ(KOVStepReadTessFacePoints(I(c.face), c.n, points.data(), 2.0), c.answer) << "#" << c.face << " n " << c.n;
    if (c.answer) ExpectNear(points, {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0}, "points");
  }
  double p[3] = {0, 0, 0};
  EXPECT_EQ(KOVStepReadTessVertexPoint(I(12), p, 10.0), 1);
  ExpectNear({p[0], p[1], p[2]}, {10, 10, 0}, "vertex");
  EXPECT_EQ(KOVStepReadTessVertexPoint(I(13), p, 1.0), 0);
}

TEST_F(TopologyReaders, BoundsEdgesAndVertices) {
  int n = 0;
  ASSERT_EQ(KOVStepReadFaceBoundsInfo(I(28), &n), 1);
  ASSERT_EQ(n, 2);
  DXSdaiAppInstance* loops[2] = {nullptr, nullptr};
  int orientations[2] = {0, 0}, outer[2] = {-1, -1};
  EXPECT_EQ(KOVStepReadFaceBounds(I(28), loops, orientations, outer), 1);
  EXPECT_EQ(loops[0], I(22));
  EXPECT_EQ(orientations[0], -1);
  EXPECT_EQ(orientations[1], 1);
  EXPECT_EQ(outer[0], 0);
  EXPECT_EQ(outer[1], 1);
  // A bound that names nothing fails the read, and the other bound is still read.
  EXPECT_EQ(KOVStepReadFaceBounds(I(29), loops, orientations, outer), 0);
  EXPECT_EQ(loops[0], I(22));
  EXPECT_EQ(loops[1], nullptr);
  int sameSense = -1;
  EXPECT_EQ(KOVStepReadFaceSameSense(I(28), &sameSense), 1);
  EXPECT_EQ(sameSense, 0);
  ASSERT_EQ(KOVStepReadEdgeListInfo(I(22), &n), 1);
  DXSdaiAppInstance* edges[2] = {nullptr, nullptr};
  EXPECT_EQ(KOVStepReadEdgeList(I(22), edges), 1);
  EXPECT_EQ(edges[1], I(24));
  DXSdaiAppInstance* edge = nullptr;
  int orientation = 0;
  EXPECT_EQ(KOVStepReadOrientedEdge(I(23), &edge, &orientation), 1);
  EXPECT_EQ(edge, I(25));
  EXPECT_EQ(orientation, -1);
  DXSdaiAppInstance* geometry = nullptr;
  EXPECT_EQ(KOVStepReadEdgeCurve(I(25), &geometry, &sameSense), 1);
  EXPECT_EQ(sameSense, 0);
  DXSdaiAppInstance* vertex = nullptr;
  EXPECT_EQ(KOVStepReadEdgeStart(I(25), &vertex), 1);
  double p[3] = {0, 0, 0};
  EXPECT_EQ(KOVStepReadVertexGeometry(vertex, p, 1.0, 3.0), 1);
  ExpectNear({p[0], p[1], p[2]}, {3, 6, 9}, "vertex");
  EXPECT_EQ(KOVStepReadVertexGeometry(nullptr, p, 1.0, 1.0), 0);
  // A tessellated vertex is found only while polyhedral import is allowed.
  auto tess = ReadData(
      "#1=COORDINATES_LIST('',1,((1.,2.,3.)));\n#2=TESSELLATED_VERTEX('',#1,$,1);\n"
      "#3=TESSELLATED_VERTEX_POINT('',#2);\n");
  DXSdaiAppInstance* tessellated = tess->FindInstance(3);
  EXPECT_EQ(KOVStepReadVertexGeometry(tessellated, p, 1.0, 1.0), 0);
  KOVStepOptions options;
  options.SetPolyhedralAllowed(true);
  KOVStepTools::SetStepOptions(&options);
  const int found = KOVStepReadVertexGeometry(tessellated, p, 1.0, 1.0);
  KOVStepTools::SetStepOptions(nullptr);
  EXPECT_EQ(found, 1);
  ExpectNear({p[0], p[1], p[2]}, {1, 2, 3}, "tessellated vertex");
}

}  // namespace
