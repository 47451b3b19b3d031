// The host's modeller: solids built from what the import presents, their properties, the faces it cannot build,
// the platform's records of computed properties, and the real files.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "KOVDXGvp.h"
#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostSummary.h"
#include "KOVReport.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

KOVHostImport::Outcome Import(const fs::path& path, bool properties = true) {
  KOVDXGvp::ResetStatics();
  KOVHostImport::Request request;
  request.path = path.string();
  request.properties = properties;
  return KOVHostImport::Run(request);
}

// The documents of a record whose shapes were built.
std::vector<const KOVHostRecord::Document*> Built(const KOVHostRecord& record) {
  std::vector<const KOVHostRecord::Document*> out;
  if (record.document.shapes) out.push_back(&record.document);
  for (const auto& [key, product] : record.products)
    if (product.document && product.document->shapes) out.push_back(product.document.get());
  return out;
}

// The one part of a single-part file.
const KOVHostModeller::Part* OnlyPart(const KOVHostRecord& record) {
  const KOVHostModeller::Part* found = nullptr;
  for (const KOVHostRecord::Document* d : Built(record))
    if (!d->shapes->solids.empty()) {
      if (found) return nullptr;
      found = &*d->shapes;
    }
  return found;
}

struct Exact {
  const char* file;
  double volume, area;
  std::array<double, 3> centroid;
};

// The fixtures' values worked out by hand: the cube of 10 less its void of 2, the cylinder of radius 5 and
// height 10; the inch files hold the same numbers in inches.
const double kInch = 25.4;
const Exact kExact[] = {
    {"shape/cube-brep-mm.stp", 1000.0 - 8.0, 600.0 + 24.0, {5, 5, 5}},
    {"shape/cube-brep-inch-deg.stp", (1000.0 - 8.0) * kInch * kInch * kInch, (600.0 + 24.0) * kInch * kInch,
     {5 * kInch, 5 * kInch, 5 * kInch}},
    {"shape/cylinder-brep-mm.stp", kPi * 25 * 10, kPi * (2 * 5 * 10 + 2 * 25), {0, 0, 5}},
    {"shape/cylinder-brep-inch-deg.stp", kPi * 25 * 10 * kInch * kInch * kInch,
     kPi * (2 * 5 * 10 + 2 * 25) * kInch * kInch, {0, 0, 5 * kInch}},
    // The same cylinder whose side is a line revolved about the axis (its face against the surface), and whose
    // side is a cylinder of radius 4 offset by 1.
    {"host/cylinder-of-revolution.stp", kPi * 25 * 10, kPi * (2 * 5 * 10 + 2 * 25), {0, 0, 5}},
    {"host/cylinder-of-offset.stp", kPi * 25 * 10, kPi * (2 * 5 * 10 + 2 * 25), {0, 0, 5}},
};

TEST(Modeller, FixturesGiveTheirExactVolumeAreaAndCentroid) {
  for (const Exact& e : kExact) {
    SCOPED_TRACE(e.file);
    KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / e.file);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
    const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->solids.size(), 1u);
    const KOVHostModeller::Solid& solid = part->solids.front();
    EXPECT_TRUE(solid.failures.empty());
    EXPECT_TRUE(solid.openShells.empty());
    EXPECT_NEAR(solid.properties.volume, e.volume, e.volume * 1e-9);
    EXPECT_NEAR(solid.properties.area, e.area, e.area * 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(solid.properties.centroid[i], e.centroid[i], 1e-9 * kInch * 10);
    EXPECT_DOUBLE_EQ(part->properties.volume, solid.properties.volume);
    EXPECT_TRUE(solid.properties.hasBox);
  }
}

// A hemisphere whose cap has no seam and whose disk's plane runs against it, and a cone frustum: the sphere,
// the cone and a face's reversed parametrisation, each solid against its formula.
TEST(Modeller, SpheresAndConesGiveTheirExactProperties) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "host/hemisphere-and-frustum.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->solids.size(), 2u);
  const double slant = std::sqrt(36.0 + 4.0);
  const struct {
    const char* name;
    double volume, area;
    std::array<double, 3> centroid;
  } expected[] = {
      {"hemisphere", 2.0 / 3.0 * kPi * 125, 3 * kPi * 25, {0, 0, 3.0 * 5 / 8}},
      {"frustum", kPi * 6 * (4 + 8 + 16) / 3, kPi * (6 * slant + 4 + 16), {20, 0, 6.0 * (4 + 16 + 48) / (4 * 28)}},
  };
  for (size_t k = 0; k < 2; ++k) {
    const KOVHostModeller::Solid& solid = part->solids[k];
    SCOPED_TRACE(solid.name);
    EXPECT_EQ(solid.name, expected[k].name);
    EXPECT_TRUE(solid.failures.empty());
    EXPECT_TRUE(solid.openShells.empty());
    EXPECT_NEAR(solid.properties.volume, expected[k].volume, expected[k].volume * 1e-9);
    EXPECT_NEAR(solid.properties.area, expected[k].area, expected[k].area * 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(solid.properties.centroid[i], expected[k].centroid[i], 1e-8);
  }
  const double volume = expected[0].volume + expected[1].volume;
  EXPECT_NEAR(part->properties.volume, volume, volume * 1e-9);
  EXPECT_NEAR(part->properties.centroid[0], 20 * expected[1].volume / volume, 1e-8);
  EXPECT_NEAR(part->properties.box[3], 24.0, 1e-6);
}

// Geometry outside solids: every conic and elementary kind (and the B-spline curve beside them) is built; only the fixtures' deliberately bad elements
// (a circle of radius 0, cones whose semi-angle is out of range) are refused, by id.
TEST(Modeller, EveryConicAndElementarySurfaceBuilds) {
  const struct {
    const char* file;
    std::map<std::string, size_t> built;
    std::vector<int> refused;
  } cases[] = {
      {"shape/conics-surfaces-mm.stp",
       {{"bspline_curve", 1}, {"circle", 1}, {"cone", 2}, {"cylinder", 1}, {"ellipse", 1}, {"hyperbola", 1},
        {"line", 1}, {"parabola", 1}, {"plane", 1}, {"point", 2}, {"sphere", 1}, {"torus", 2}},
       {57, 24}},
      {"shape/conics-surfaces-inch-deg.stp",
       {{"circle", 1}, {"cone", 1}, {"cylinder", 1}, {"ellipse", 1}, {"line", 1}, {"parabola", 1}, {"plane", 1},
        {"point", 1}, {"sphere", 1}, {"torus", 1}},
       {41}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / c.file);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
    std::vector<const KOVHostRecord::Document*> built = Built(*outcome.record);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built.front()->shapes->built, c.built);
    std::vector<int> refused;
    for (const auto& f : built.front()->shapes->failures) refused.push_back(f.id);
    EXPECT_EQ(refused, c.refused);
  }
}

// A box whose top is a B-spline surface of degrees 2 and 1 (z = 10 + 0.8 x - 0.08 x^2) bounded by B-spline arcs.
TEST(Modeller, BSplineFacesGiveTheirPropertiesWithinAMillionth) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "host/box-with-bspline-top.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  const KOVHostModeller::Solid& solid = part->solids.front();
  EXPECT_TRUE(solid.failures.empty());
  EXPECT_TRUE(solid.openShells.empty());
  // The top's arc length: the integral of sqrt(1 + w^2) for w = 0.8 - 0.16 x over x from 0 to 10.
  const double arc = 6.25 * (0.8 * std::sqrt(1.64) + std::asinh(0.8));
  const double volume = 3400.0 / 3, area = 300 + 2 * 340.0 / 3 + 10 * arc;
  EXPECT_NEAR(solid.properties.volume, volume, volume * 1e-6);
  EXPECT_NEAR(solid.properties.area, area, area * 1e-6);
  EXPECT_NEAR(solid.properties.centroid[0], 5.0, 1e-6);
  EXPECT_NEAR(solid.properties.centroid[1], 5.0, 1e-6);
  EXPECT_NEAR(solid.properties.centroid[2], 483.0 / 85, 483.0 / 85 * 1e-6);
  EXPECT_NEAR(solid.properties.box[5], 12.0, 1e-6);
  EXPECT_EQ(part->built.at("bspline_surface"), 1u);
  EXPECT_EQ(part->built.at("bspline_curve"), 2u);
}

TEST(Modeller, BoxesHoldTheSolids) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "shape/cylinder-brep-mm.stp");
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  const std::array<double, 6> expected = {-5, -5, 0, 5, 5, 10};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(part->properties.box[i], expected[i], 1e-6) << i;
}

TEST(Modeller, PropertiesReachThePlatformRecordOfThePart) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "shape/cube-brep-mm.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  KOVDXGvp gvp;
  ASSERT_EQ(KOVDXGvp::GetPartGVP(KOVUnicodeString("cube"), gvp), 0);
  EXPECT_NEAR(gvp.GetVolume(), 992.0, 1e-6);
  EXPECT_NEAR(gvp.GetArea(), 624.0, 1e-6);
  double c[3], box[6];
  gvp.GetCentroid(c);
  EXPECT_NEAR(c[0], 5.0, 1e-9);
  ASSERT_TRUE(gvp.GetBoundingBox(box));
  EXPECT_NEAR(box[3], 10.0, 1e-6);
}

TEST(Modeller, OffByDefaultNothingIsBuilt) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "shape/cube-brep-mm.stp", false);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  EXPECT_TRUE(Built(*outcome.record).empty());
  KOVDXGvp gvp;
  EXPECT_EQ(KOVDXGvp::GetPartGVP(KOVUnicodeString("cube"), gvp) >= 0 && gvp.HasVolume(), false);
  const nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  EXPECT_FALSE(j["counts"].contains("volume"));
  EXPECT_EQ(KOVHostSummary::ToText(*outcome.record).find("Shapes:"), std::string::npos);
}

// The edge e_rev stands on a line of no direction: its two faces cannot be built, the rest of the solid is.
TEST(Modeller, AFaceThatCannotBeBuiltIsReportedAndTheRestIsBuilt) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "host/cube-with-unbuildable-edge.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  const KOVHostModeller::Solid& solid = part->solids.front();
  ASSERT_EQ(solid.failures.size(), 2u);
  std::vector<int> ids;
  for (const auto& f : solid.failures) {
    ids.push_back(f.id);
    EXPECT_EQ(f.kind, "face");
    EXPECT_EQ(f.reason, "edge #26: the line has no direction");
  }
  EXPECT_EQ(ids, (std::vector<int>{117, 141}));
  EXPECT_EQ(part->FailedFaces(), 2u);
  EXPECT_EQ(solid.faces, 10u);
  EXPECT_EQ(solid.openShells, std::vector<int>{155});
  // The void and four faces of the outer box remain.
  EXPECT_GT(solid.properties.area, 0.0);

  const nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  const std::string summary = KOVHostSummary::ToText(*outcome.record);
  EXPECT_NE(summary.find("face #117 not built: edge #26: the line has no direction"), std::string::npos) << summary;
  EXPECT_NE(summary.find("shell #155 does not close"), std::string::npos) << summary;
  bool found = false;
  for (const auto& [key, p] : j["products"].items()) {
    if (p["document"].is_null() || !p["document"].contains("shapes")) continue;
    const auto& s = p["document"]["shapes"]["solids"][0];
    EXPECT_EQ(s["faces_not_built"], 2);
    EXPECT_EQ(s["failures"][0]["id"], 117);
    EXPECT_EQ(s["open_shells"], nlohmann::json::array({155}));
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST(Modeller, TheRecordCountsVolumeAndAreaOfEachPartOnce) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "shape/cube-brep-mm.stp");
  const nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  EXPECT_DOUBLE_EQ(j["counts"]["volume"].get<double>(), 992.0);
  EXPECT_DOUBLE_EQ(j["counts"]["area"].get<double>(), 624.0);
  EXPECT_NE(KOVHostSummary::ToText(*outcome.record).find("Shapes: volume 992 mm\u00b3, area 624 mm\u00b2\n"),
            std::string::npos);
}

// The cylinder whose side is revolved along its face; a solid that is an item of two representations, measured
// once; a solid of negative volume (a cube turned inside out) and a face of negative area (bounds running against
// it) reported under their ids, never summed.
TEST(Modeller, EachSolidIsMeasuredOnceAndNothingNegativeIsSummed) {
  const struct {
    const char* file;
    double volume, area;  // of the part
    int failed;           // the element reported, 0 for none
    const char* kind;
  } cases[] = {
      {"host/cylinder-of-revolution-along.stp", kPi * 25 * 10, kPi * (2 * 5 * 10 + 2 * 25), 0, ""},
      {"host/cube-in-two-representations.stp", 992.0, 624.0, 0, ""},
      {"host/cube-inside-out.stp", 0.0, 0.0, 306, "solid"},
      {"host/cylinder-of-revolution-inconsistent.stp", kPi * 25 * 10 / 3, kPi * 2 * 25, 46, "face"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / c.file);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
    const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->solids.size(), 1u);
    const std::vector<KOVHostModeller::Failure>& failures = part->solids.front().failures;
    if (c.failed) {
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_EQ(failures.front().id, c.failed);
      EXPECT_EQ(failures.front().kind, c.kind);
      EXPECT_NE(failures.front().reason.find("negative"), std::string::npos) << failures.front().reason;
    } else {
      EXPECT_TRUE(failures.empty());
    }
    EXPECT_NEAR(part->properties.volume, c.volume, 1e-6 * (1 + c.volume));
    EXPECT_NEAR(part->properties.area, c.area, 1e-6 * (1 + c.area));
  }
}

// Plates of 20 x 20 x 2 whose hole is bounded by closed cubic B-splines written unclamped, the hole's wall a
// B-spline surface closed the same way and bounded by the two curves alone: knots of multiplicities
// (1,1,2,1,...,1,2,1,1) for both, then curves of double knots on a wall whose seam knot is triple. The holes' areas
// follow from their poles (2051/80 and 85851/3125: Green's formula over each span), their lengths by quadrature.
// Then faces whose apex or pole is a loop of one vertex: cones of radius 3 and height 4, apex down and apex up (the
// latter on a surface of radius 0 placed at its apex), and caps of height 2 of a sphere of radius 5 about each pole.
TEST(Modeller, UnclampedBSplinesAndApexesGiveTheirExactProperties) {
  const double hole1 = 2051.0 / 80, length1 = 18.0320618067667986;
  const double hole2 = 85851.0 / 3125, length2 = 18.6938261994555172;
  const double cone = kPi * 9 * 4 / 3, coneArea = kPi * 9 + kPi * 3 * 5;
  // A cap of height h of a sphere of radius R: volume pi h^2 (3R - h) / 3, its centroid 3 (2R - h)^2 / (4 (3R - h))
  // from the centre.
  const double cap = kPi * 4 * (15 - 2) / 3, capArea = 2 * kPi * 5 * 2 + kPi * 16, capZ = 3.0 * 64 / (4 * 13);
  const struct {
    const char* file;
    const char* solid;
    double volume, area, z;  // z: of the centroid
  } cases[] = {
      {"host/plate-with-unclamped-bspline-hole.stp", "plate", 2 * (400 - hole1), 2 * (400 - hole1) + 160 + 2 * length1,
       1},
      {"host/plate-with-unclamped-c1-bspline-hole.stp", "plate", 2 * (400 - hole2),
       2 * (400 - hole2) + 160 + 2 * length2, 1},
      {"host/cone-and-caps-with-vertex-loops.stp", "cone apex down", cone, coneArea, 3},
      {"host/cone-and-caps-with-vertex-loops.stp", "cone apex up", cone, coneArea, 1},
      {"host/cone-and-caps-with-vertex-loops.stp", "north cap", cap, capArea, capZ},
      {"host/cone-and-caps-with-vertex-loops.stp", "south cap", cap, capArea, -capZ},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.solid);
    KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / c.file);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
    const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
    ASSERT_NE(part, nullptr);
    const KOVHostModeller::Solid* solid = nullptr;
    for (const KOVHostModeller::Solid& s : part->solids)
      if (s.name == c.solid) solid = &s;
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->failures.empty());
    EXPECT_TRUE(solid->openShells.empty());
    EXPECT_NEAR(solid->properties.volume, c.volume, c.volume * 1e-9);
    EXPECT_NEAR(solid->properties.area, c.area, c.area * 1e-9);
    EXPECT_NEAR(solid->properties.centroid[2], c.z, 1e-9);
  }
}

// A tessellated box of 10 x 20 x 30 whose faces are listed triangles, strips and fans, the same box open at its top
// with a face whose triangle names a point it lacks, and a loose shell of one triangle.
TEST(Modeller, TessellatedSolidsAreBuiltFromTheirTriangles) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "host/tessellated-boxes.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->solids.size(), 2u);
  const KOVHostModeller::Solid& box = part->solids[0];
  EXPECT_EQ(box.id, 17);
  EXPECT_TRUE(box.tessellated);
  EXPECT_EQ(box.faces, 6u);
  EXPECT_TRUE(box.failures.empty());
  EXPECT_TRUE(box.openShells.empty());
  EXPECT_NEAR(box.properties.volume, 6000.0, 1e-9);
  EXPECT_NEAR(box.properties.area, 2200.0, 1e-9);
  const std::array<double, 6> corners = {0, 0, 0, 10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(box.properties.centroid[i], 5.0 * (i + 1), 1e-12);
    EXPECT_NEAR(box.properties.surfaceCentroid[i], 5.0 * (i + 1), 1e-12);
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box.properties.box[i], corners[i], 1e-6) << i;

  const KOVHostModeller::Solid& open = part->solids[1];
  EXPECT_EQ(open.faces, 2u);
  ASSERT_EQ(open.failures.size(), 1u);
  EXPECT_EQ(open.failures[0].id, 22);
  EXPECT_EQ(open.failures[0].reason, "the face gave no points");
  EXPECT_EQ(open.openShells, std::vector<int>{24});
  EXPECT_NEAR(open.properties.area, 500.0, 1e-9);

  ASSERT_EQ(part->sheets.size(), 1u);
  EXPECT_EQ(part->sheets[0].id, 31);
  EXPECT_NEAR(part->sheets[0].properties.area, 150.0, 1e-9);
  EXPECT_EQ(part->built, (std::map<std::string, size_t>{{"face", 9}, {"shell", 3}, {"solid", 2}}));
  // Only tessellated solids: the part is measured on them, each part once.
  EXPECT_NEAR(part->properties.volume, 6000.0, 1e-9);
  const nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(*outcome.record));
  EXPECT_DOUBLE_EQ(j["counts"]["volume"].get<double>(), 6000.0);
  KOVDXGvp gvp;
  ASSERT_EQ(KOVDXGvp::GetPartGVP(KOVUnicodeString("tessellated-boxes"), gvp), 0);
  EXPECT_NEAR(gvp.GetArea(), 2700.0, 1e-9);
}

// The same box in a repositioned set, turned a quarter about z and raised by 100.
TEST(Modeller, ARepositionedTessellatedSetMovesItsSolid) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "host/tessellated-moved-box.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->solids.size(), 1u);
  const KOVHostModeller::Properties& p = part->solids[0].properties;
  EXPECT_TRUE(part->solids[0].openShells.empty());
  EXPECT_NEAR(p.volume, 6000.0, 1e-9);
  const std::array<double, 3> centroid = {-10, 5, 115};
  const std::array<double, 6> corners = {-20, 0, 100, 0, 10, 130};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.centroid[i], centroid[i], 1e-9) << i;
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(p.box[i], corners[i], 1e-6) << i;
}

// While polyhedral import is allowed, the faces of the same box reach the boundary representation as mesh
// surfaces: each is built from its triangles and measured.
TEST(Modeller, MeshSurfacesAreBuiltFromTheirTriangles) {
  KOVStepOptions options;
  options.SetPolyhedralAllowed(true);
  KOVStepTools::SetStepOptions(&options);
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "host/tessellated-boxes.stp");
  KOVStepTools::SetStepOptions(nullptr);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->built.at("mesh_surface"), 6u);
  const std::map<int, double> expected = {{11, 200}, {12, 200}, {13, 300}, {14, 300}, {15, 600}, {16, 600}};
  std::map<int, double> areas;
  for (const KOVHostModeller::Sheet& sheet : part->sheets)
    if (sheet.kind == "mesh_surface") areas[sheet.id] = sheet.properties.area;
  ASSERT_EQ(areas.size(), expected.size());
  for (const auto& [id, area] : expected) EXPECT_NEAR(areas[id], area, 1e-9) << "#" << id;
  // The tessellated solids still measure the part, once.
  EXPECT_NEAR(part->properties.volume, 6000.0, 1e-9);
}

// A plane bounded by a stadium (two lines and two half circles, trimmed, as the segments of its boundary curve)
// less a round hole of radius 2, a plane whose boundary's segments do not meet, and the outline as a composite curve.
TEST(Modeller, CurveBoundedSurfacesAreBoundedByTheirCompositeBoundaries) {
  KOVHostImport::Outcome outcome = Import(fs::path(RAVELIN_FIXTURES) / "host/curve-bounded-stadium.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  std::vector<const KOVHostRecord::Document*> built = Built(*outcome.record);
  ASSERT_EQ(built.size(), 1u);
  const KOVHostModeller::Part& part = *built.front()->shapes;
  ASSERT_EQ(part.sheets.size(), 1u);
  const KOVHostModeller::Sheet& sheet = part.sheets[0];
  EXPECT_EQ(sheet.id, 53);
  EXPECT_EQ(sheet.kind, "curve_bounded_surface");
  const double area = 100 + 25 * kPi - 4 * kPi;
  EXPECT_NEAR(sheet.properties.area, area, area * 1e-9);
  const std::array<double, 3> centre = {5, 0, 20};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sheet.properties.surfaceCentroid[i], centre[i], 1e-9);
  const std::array<double, 6> corners = {-5, -5, 20, 15, 5, 20};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(sheet.properties.box[i], corners[i], 1e-6) << i;
  ASSERT_EQ(part.failures.size(), 1u);
  EXPECT_EQ(part.failures[0].id, 76);
  EXPECT_EQ(part.failures[0].reason, "boundary #70, segment #69 does not meet the segment before it");
  EXPECT_EQ(part.built.at("curve_bounded_surface"), 1u);
  // The same outline as a composite curve of its own.
  EXPECT_EQ(part.built.at("composite_curve"), 1u);
}

// --- the real files ------------------------------------------------------------------------------------------------

fs::path Corpus() { return fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step"; }

TEST(ModellerCorpus, EverySolidOfTheKicadAndCaxifModelsBuilds) {
  if (!fs::exists(Corpus())) GTEST_SKIP() << "no corpus at " << Corpus();
  size_t files = 0, solids = 0;
  for (const char* folder : {"kicad", "caxif"})
    for (const auto& entry : fs::directory_iterator(Corpus() / folder)) {
      SCOPED_TRACE(entry.path().filename().string());
      KOVHostImport::Outcome outcome = Import(entry.path());
      ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
      ++files;
      for (const KOVHostRecord::Document* d : Built(*outcome.record)) {
        for (const auto& f : d->shapes->failures) ADD_FAILURE() << f.kind << " #" << f.id << ": " << f.reason;
        for (const KOVHostModeller::Solid& s : d->shapes->solids) {
          ++solids;
          for (const auto& f : s.failures)
            ADD_FAILURE() << "solid #" << s.id << " " << f.kind << " #" << f.id << ": " << f.reason;
          EXPECT_TRUE(s.openShells.empty()) << "solid #" << s.id;
          EXPECT_GT(s.properties.volume, 0.0) << "solid #" << s.id;
          EXPECT_GT(s.properties.area, 0.0) << "solid #" << s.id;
        }
      }
    }
  EXPECT_GT(files, 0u);
  EXPECT_GT(solids, files);
}

// The validation properties the NIST files carry, as the files state them (a length factor turns them into mm).
struct Carried {
  const char* file;
  double factor;
  double volume, area;
  std::array<double, 3> centroid;
  const char* verdict;  // the task's check of the part; "" when the file gives its properties per solid only
};

const Carried kCarried[] = {
    {"nist_ctc_01_asme1_ap203.stp", 1, 14642797.5186875, 807968.623428625,
     {-2.34759451885768, -1.35368249554456, -32.298500367861}, "agree"},
    {"nist_ctc_01_asme1_ap242-e1.stp", 1, 14644822.6361138, 807080.802199914,
     {-2.29264395139875, -1.36345168588643, -32.2974419857648}, "agree"},
    {"nist_ctc_03_asme1_ap242-e2.stp", 1, 332122.9076263, 354787.650175344,
     {-118.329746932968, 242.86422820302, 69.31685776493}, "agree"},
    {"nist_ctc_04_asme1_ap242-e1.stp", 1, 17519780.2203940004, 1022497.095954,
     {-0.0079803627, 360.9458561866, -7.8767441293}, "agree"},
    {"nist_ftc_06_asme1_ap242-e1.stp", 1, 3323146.147506, 283373.215850, {2.5966807E-05, 29.0049381, -109.591754}, ""},
    {"nist_ftc_07_asme1_ap242-e2.stp", 25.4, 105.281727, 607.789556, {0.0343334756, -2.5405975251, 0.0012080661},
     "agree"},
    // Its box also holds an independent surface the modeller does not build: the part disagrees on the box alone.
    {"nist_ftc_08_asme1_ap242-e1.stp", 25.4, 30.733573, 297.144802, {0.0996406905, -0.0023299187, 0.9991948331},
     "disagree"},
};

void PrintTo(const Carried& c, std::ostream* os) { *os << c.file; }

class ModellerNist : public ::testing::TestWithParam<Carried> {};

// The library reads the file's properties as the file states them, and they agree with the solids the host built.
TEST_P(ModellerNist, ReadPropertiesAgreeWithTheBuiltSolids) {
  const Carried& c = GetParam();
  const fs::path path = Corpus() / "nist" / c.file;
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus file " << path;
  KOVHostImport::Outcome outcome = Import(path);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  for (const KOVHostModeller::Solid& s : part->solids) {
    for (const auto& f : s.failures) ADD_FAILURE() << f.kind << " #" << f.id << ": " << f.reason;
    EXPECT_TRUE(s.openShells.empty()) << "solid #" << s.id;
  }

  const KOVReport::PropertyCheck* check = nullptr;
  for (const KOVReport::PropertyCheck& k : outcome.record->validationChecks)
    if (k.kind == "part" || (!check && k.kind == "solid")) check = &k;
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->kind, *c.verdict ? "part" : "solid");
  if (*c.verdict) {
    EXPECT_EQ(outcome.record->gvpStatus, std::string(c.verdict) == "agree" ? 0 : 1);
  }

  const double f = c.factor;
  double read[3];
  check->file.GetCentroid(read);
  EXPECT_NEAR(check->file.GetVolume(), c.volume * f * f * f, 1e-9 * c.volume * f * f * f);
  EXPECT_NEAR(check->file.GetArea(), c.area * f * f, 1e-9 * c.area * f * f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(read[i], c.centroid[i] * f, 1e-9 * (1 + std::fabs(c.centroid[i] * f)));

  // Volume, area and centroid: the library's read values against the host's computed ones.
  KOVDXGvp file(check->file.GetVolume(), check->file.GetArea(), read);
  KOVDXGvp difference;
  double errors[6];
  EXPECT_TRUE(part->Gvp().Equivalent(file, 0.0, difference, errors))
      << "volume " << part->properties.volume << " (" << errors[5] << " %), area " << part->properties.area << " ("
      << errors[2] << " %), centroid distance " << errors[0];
}

// The tessellated form of one NIST model: its solid's area and surface centre as the file gives them (mm).
// A file cut short leaves its shell without many faces: the shell is reported open at once, without the search
// for bounds that meet, which sews the shell.
TEST(ModellerCorpus, AShellMissingFacesIsReportedOpen) {
  const fs::path path = Corpus() / "nist" / "nist_ctc_02_asme1_ap203.stp";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus file " << path;
  const fs::path dir = MakeTempDir("ravelin-modeller");
  const fs::path cut = dir / "cut.stp";
  {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(cut, std::ios::binary) << text.substr(0, text.size() / 100 * 99);
  }
  KOVHostImport::Outcome outcome = Import(cut);
  fs::remove(cut);
  fs::remove(dir);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->solids.size(), 1u);
  EXPECT_GT(part->FailedFaces(), 0u);
  EXPECT_EQ(part->solids.front().openShells.size(), 1u);
}

TEST(ModellerCorpus, TheTessellatedNistSolidAgreesWithItsFile) {
  const fs::path path = Corpus() / "nist" / "nist_ftc_08_asme1_ap242-e1-tg.stp";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus file " << path;
  KOVHostImport::Outcome outcome = Import(path);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* part = OnlyPart(*outcome.record);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->solids.size(), 1u);
  const KOVHostModeller::Solid& solid = part->solids[0];
  EXPECT_TRUE(solid.tessellated);
  EXPECT_TRUE(solid.failures.empty());
  EXPECT_TRUE(solid.openShells.empty());
  EXPECT_EQ(solid.faces, 272u);
  EXPECT_NEAR(solid.properties.area, 1.9143791216E+05, 1.9143791216E+05 * 1e-6);
  const double centre[3] = {4.052102572754, -8.931683079879E-02, 3.015313359048E+01};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(solid.properties.surfaceCentroid[i], centre[i], 1e-5);
  // Its exact form holds 30.733573 cubic inches; the facets cut a little off.
  const double exact = 30.733573 * kInch * kInch * kInch;
  EXPECT_NEAR(solid.properties.volume, exact, exact * 1e-3);
  const double corners[6] = {-1.557972564697E+02, -1.113472518921E+02, 0, 1.557972564697E+02, 1.113472518921E+02,
                             4.825999832153E+01};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(solid.properties.box[i], corners[i], 1e-5) << i;
}

// The CAx-IF assembly is in inches: its plate of 180 x 20 x 150 in holds about 8.7e9 mm3, as its file says.
TEST(ModellerCorpus, TheInchAssemblysPlateAgreesWithItsFile) {
  const fs::path path = Corpus() / "caxif" / "as1_pe_203.stp";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus file " << path;
  KOVHostImport::Outcome outcome = Import(path);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostModeller::Part* plate = nullptr;
  for (const auto& [key, product] : outcome.record->products)
    if (product.name == "PLATE" && product.document && product.document->shapes) plate = &*product.document->shapes;
  ASSERT_NE(plate, nullptr);
  const double f = kInch;
  const double centroid[3] = {-5.E1 * f, -1.E1 * f, 1.551408518876E-4 * f};
  KOVDXGvp file;
  file.SetVolume(5.305752176936E5 * f * f * f);
  file.SetArea(7.002743208453E4 * f * f);
  file.SetCentroid(centroid);
  KOVDXGvp difference;
  double errors[6];
  EXPECT_TRUE(plate->Gvp().Equivalent(file, 0.0, difference, errors))
      << "volume " << plate->properties.volume << " (" << errors[5] << " %), area " << plate->properties.area << " ("
      << errors[2] << " %), centroid distance " << errors[0];
  EXPECT_NEAR(plate->properties.box[0], -180 * f + 40 * f, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Files, ModellerNist, ::testing::ValuesIn(kCarried),
                         [](const ::testing::TestParamInfo<Carried>& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find(".stp"));
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
