// Solids, shells, faces, loops, edges and vertices as the host walks them: orientation rules and units.
#include <cmath>
#include <map>
#include <set>

#include "KOVMathConstants.h"
#include "ShapeFixture.h"

namespace {

using Walk = KOVHostShapeWalk;

// The walk's ids are looked up again in the model for names, so the model has to live as long as
// the elements and topology beside it.
struct Walked {
  std::unique_ptr<DXSdaiModel> model;
  std::vector<Walk::Element> elements;
  Walk::Topology topology;
};

// The representation is needed only while walking and goes through Release instead of delete; what
// it found stays in w, with shared edges and vertices in the topology and their uses in the
// elements.
Walked WalkFixture(std::unique_ptr<DXSdaiModel> model) {
  Walked w;
  w.model = std::move(model);
  auto* representation = new ShapeRepresentation(w.model.get(), nullptr, "part", nullptr);
  w.elements = Walk::Walk(representation, w.topology);
  representation->Release();
  return w;
}

// An unknown id or a NAME that is no string gives an empty string, so a failed lookup shows up as
// a wrong name in the calling check.
std::string NameOf(const Walked& w, int id) {
  DXSdaiAppInstance* instance = w.model->FindInstance(static_cast<DXSdaiInstanceId>(id));
  DXSdaiString name;
  return instance && instance->GetAttribute("NAME").GetString(name) ? std::string(name.c_str()) : std::string();
}

// The pointer leads into w.elements and holds only while w lives; null means that no volume was
// found, which callers assert on before using it.
const Walk::Element* Volume(const Walked& w) {
  for (const auto& element : w.elements)
    if (element.kind == "volume") return &element;
  return nullptr;
}

std::vector<double> Point(const Walked& w, int vertex) {
  auto it = w.topology.vertices.find(vertex);
  return it == w.topology.vertices.end() ? std::vector<double>() : it->second.point;
}

// The vertices a use runs from and to, in the loop's direction.
std::pair<int, int> UseEnds(const Walked& w, const Walk::EdgeUse& use) {
  // A non-zero orientation runs the edge backwards: an edge from vertex 3 to 7 gives (7, 3). A use
  // naming an edge the topology lacks makes at() throw.
  const Walk::Edge& edge = w.topology.edges.at(use.edge);
  return use.orientation ? std::make_pair(edge.end, edge.start) : std::make_pair(edge.start, edge.end);
}

double Dot(const std::vector<double>& a, const std::vector<double>& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Every loop closes; every edge of a closed shell is run once each way, the face's orientation in its shell
// applied; every plane's normal, with the face's sense and orientation, points away from the shell's centre.
void ExpectConsistentShell(const Walked& w, const Walk::Shell& shell, const std::vector<double>& centre) {
  // Counts directed runs by vertex pair over the whole shell, so the pairing can be checked only
  // after the last face.
  std::map<std::pair<int, int>, int> runs;
  for (const Walk::Face& face : shell.faces) {
    SCOPED_TRACE(::testing::Message() << "face " << NameOf(w, face.id));
    // A fatal failure in here leaves this helper only; the calling test carries on with its next
    // statement.
    ASSERT_EQ(face.result, S_OK);
    ASSERT_EQ(face.loops.size(), 1u);
    const auto& uses = face.loops[0].uses;
    ASSERT_FALSE(uses.empty());
    std::vector<double> middle = {0, 0, 0};
    for (size_t k = 0; k < uses.size(); ++k) {
      ASSERT_EQ(uses[k].result, S_OK);
      auto [from, to] = UseEnds(w, uses[k]);
      // The modulo makes the last use end where the first begins. A loop of a single use is
      // compared with itself, so it has to start and end at one vertex.
      EXPECT_EQ(to, UseEnds(w, uses[(k + 1) % uses.size()]).first) << "use " << k;
      // Swapped only after the closing check, which follows the loop's own direction; the count
      // below needs the direction as seen from the shell.
      if (face.orientation < 0) std::swap(from, to);
      ++runs[{from, to}];
      // Sums up to the mean of the corners. In a closed loop the swap above does not change it,
      // because the set of starting vertices equals the set of ending ones.
      for (int c = 0; c < 3; ++c) middle[c] += Point(w, from)[static_cast<size_t>(c)] / static_cast<double>(uses.size());
    }
    ASSERT_TRUE(face.surface);
    // Only a plane has one normal to test; the runs of other faces have been counted already.
    if (face.surface->kind != "plane") continue;
    // The two flips cancel out: a reversed face with orientation -1 has sense +1.
    const double sense = (face.paramReversed ? -1.0 : 1.0) * face.orientation;
    const std::vector<double> away = {middle[0] - centre[0], middle[1] - centre[1], middle[2] - centre[2]};
    EXPECT_GT(sense * Dot(face.surface->data.at("normal"), away), 0.0);
  }
  // Neighbouring faces run their common edge in opposite directions. A count of 2 means two faces
  // run it the same way, and an absent opposite means the shell is open there.
  for (const auto& [run, n] : runs) {
    EXPECT_EQ(n, 1) << run.first << "->" << run.second;
    EXPECT_EQ(runs.count({run.second, run.first}), 1u) << run.first << "->" << run.second;
  }
}

// Each edge's curve is relimited by its vertices in the curve's own direction.
void ExpectEdgesRelimitedAlongTheirCurves(const Walked& w) {
  for (const auto& [id, edge] : w.topology.edges) {
    SCOPED_TRACE(::testing::Message() << "edge #" << id);
    ASSERT_EQ(edge.result, S_OK);
    ASSERT_TRUE(edge.curve);
    // For a reversed edge the curve runs from the edge's end to its start, so the ends trade
    // places before comparing. The const reference keeps the returned temporary alive.
    const std::vector<double>& from = Point(w, edge.reversed ? edge.end : edge.start);
    const std::vector<double>& to = Point(w, edge.reversed ? edge.start : edge.end);
    ExpectNear(edge.curve->data.at("start"), from, "start");
    ExpectNear(edge.curve->data.at("end"), to, "end");
    // End points alone would not show a line whose direction points backwards, so the run between
    // them must agree with it.
    if (edge.curve->kind == "line") {
      const std::vector<double> run = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
      EXPECT_GT(Dot(run, edge.curve->data.at("direction")), 0.0);
    }
  }
}

// The length factor serves twice: as the value expected from the walk and as the scale of the
// coordinates the tests expect.
struct UnitCase {
  const char* cube;
  const char* cylinder;
  double angle;
  double length;
};
const UnitCase kUnits[] = {{"cube-brep-mm.stp", "cylinder-brep-mm.stp", 1.0, 1.0},
                           {"cube-brep-inch-deg.stp", "cylinder-brep-inch-deg.stp", KOVDegreeToRadian, 25.4}};

class InUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(InUnits, CubeWithAVoidKeepsEveryOrientationRule) {
  const UnitCase& u = GetParam();
  const Walked w = WalkFixture(ReadFixture(u.cube));
  const Walk::Element* volume = Volume(w);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->type, "BREP_WITH_VOIDS");
  EXPECT_NEAR(volume->angleFactor, u.angle, 1e-12);
  EXPECT_NEAR(volume->lengthFactor, u.length, 1e-12);
  // The outer shell comes first and the void second; the names checked below confirm that order.
  ASSERT_EQ(volume->shells.size(), 2u);
  const Walk::Shell& outer = volume->shells[0];
  const Walk::Shell& cavity = volume->shells[1];
  EXPECT_TRUE(outer.closed);
  EXPECT_EQ(outer.orientation, -1);
  EXPECT_TRUE(cavity.closed);
  EXPECT_EQ(cavity.orientation, 0);
  EXPECT_EQ(NameOf(w, outer.id), "shell");
  EXPECT_EQ(NameOf(w, cavity.id), "void");
  ASSERT_EQ(outer.faces.size(), 6u);
  ASSERT_EQ(cavity.faces.size(), 6u);
  // Two cubes of 12 edges and 8 corners. An edge shared by two faces must be stored once, or the
  // 48 uses would give 48 edges.
  EXPECT_EQ(w.topology.edges.size(), 24u);
  EXPECT_EQ(w.topology.vertices.size(), 16u);

  std::map<std::string, const Walk::Face*> faces;
  for (const Walk::Face& face : outer.faces) faces[NameOf(w, face.id)] = &face;
  // The oriented face arrives as its face element with -1; the others with +1.
  for (const auto& [name, face] : faces) EXPECT_EQ(face->orientation, name == "fz+" ? -1 : 1) << name;
  EXPECT_EQ(faces.at("fy-")->paramReversed, 1);
  EXPECT_EQ(faces.at("fx-")->paramReversed, 0);
  EXPECT_EQ(faces.at("fx+")->loops[0].outer, 0);
  EXPECT_EQ(faces.at("fx-")->loops[0].outer, 1);

  for (const auto& [id, vertex] : w.topology.vertices) {
    ASSERT_EQ(vertex.result, S_OK);
    const bool inner = NameOf(w, id).rfind("void_", 0) == 0;
    // Corners lie at 0 or 10 on the outer cube and at 4 or 6 on the void, times the length factor:
    // in inches a 4 becomes 101.6.
    for (double c : vertex.point)
      EXPECT_TRUE(std::fabs(c - (inner ? 4.0 : 0.0) * u.length) < 1e-9 ||
                  std::fabs(c - (inner ? 6.0 : 10.0) * u.length) < 1e-9)
          << c;
  }
  int reversedEdges = 0;
  for (const auto& [id, edge] : w.topology.edges)
    if (edge.reversed) {
      ++reversedEdges;
      EXPECT_EQ(NameOf(w, id), "e_rev");
    }
  EXPECT_EQ(reversedEdges, 1);
  // Both cubes, 0 to 10 and 4 to 6, share this centre, so it serves for either shell.
  const std::vector<double> centre = {5 * u.length, 5 * u.length, 5 * u.length};
  ExpectConsistentShell(w, outer, centre);
  // The void's faces bound the small cube; its shell's orientation 0 turns them so the material lies outside.
  ExpectConsistentShell(w, cavity, centre);
  ExpectEdgesRelimitedAlongTheirCurves(w);
}

TEST_P(InUnits, CylinderWithASeamAndCirclesUnwrappedFromSurfaceCurves) {
  const UnitCase& u = GetParam();
  const Walked w = WalkFixture(ReadFixture(u.cylinder));
  const Walk::Element* volume = Volume(w);
  ASSERT_NE(volume, nullptr);
  ASSERT_EQ(volume->shells.size(), 1u);
  ASSERT_EQ(volume->shells[0].faces.size(), 3u);
  ASSERT_EQ(w.topology.edges.size(), 3u);
  ASSERT_EQ(w.topology.vertices.size(), 2u);
  std::map<std::string, const Walk::Edge*> edges;
  for (const auto& [id, edge] : w.topology.edges) edges[NameOf(w, id)] = &edge;
  ASSERT_TRUE(edges.at("top")->curve);
  EXPECT_EQ(edges.at("top")->curve->kind, "circle");
  ExpectNear(edges.at("top")->curve->data.at("radius"), {5 * u.length}, "radius");
  EXPECT_EQ(edges.at("bottom")->reversed, 1);
  EXPECT_EQ(edges.at("top")->reversed, 0);
  EXPECT_EQ(edges.at("seam")->curve->kind, "line");
  ExpectNear(edges.at("seam")->curve->data.at("start"), {5 * u.length, 0, 0}, "seam start");
  ExpectNear(edges.at("seam")->curve->data.at("end"), {5 * u.length, 0, 10 * u.length}, "seam end");
  // The checks below rely on the side being the shell's first face, with the seam as its second
  // and fourth use.
  const Walk::Face& side = volume->shells[0].faces[0];
  ASSERT_TRUE(side.surface);
  EXPECT_EQ(side.surface->kind, "cylinder");
  ASSERT_EQ(side.loops.size(), 1u);
  ASSERT_EQ(side.loops[0].uses.size(), 4u);
  // The seam is one edge met twice by the same loop, once in each direction.
  EXPECT_EQ(side.loops[0].uses[1].edge, side.loops[0].uses[3].edge);
  EXPECT_EQ(side.loops[0].uses[1].orientation, 0);
  EXPECT_EQ(side.loops[0].uses[3].orientation, 1);
  // Closing is tested directly because a full circle runs from a vertex to itself: that pair would
  // be counted once for the side and once for the cap, which the run count of
  // ExpectConsistentShell refuses.
  for (const Walk::Face& face : volume->shells[0].faces)
    for (size_t k = 0; k < face.loops[0].uses.size(); ++k)
      EXPECT_EQ(UseEnds(w, face.loops[0].uses[k]).second,
                UseEnds(w, face.loops[0].uses[(k + 1) % face.loops[0].uses.size()]).first);
  ExpectEdgesRelimitedAlongTheirCurves(w);
}

// The suffix must differ between parameters, so another case with a length other than 1.0 needs a
// name of its own here.
INSTANTIATE_TEST_SUITE_P(Topology, InUnits, ::testing::ValuesIn(kUnits),
                         [](const auto& info) { return info.param.length == 1.0 ? "mm" : "inch"; });

}  // namespace
