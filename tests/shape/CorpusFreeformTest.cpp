// The real files: every B-spline, polyline, composite, swept and offset instance hands the host its data.
#include <filesystem>
#include <map>
#include <set>

#include "KOVReport.h"
#include "KOVStepMapping.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "ShapeFixture.h"

namespace fs = std::filesystem;

namespace {

// The names of the entity-name table, every one with its element.
const char* const kTableNames[] = {
    "TESSELLATED_CLOSED_SHELL",
    "TESSELLATED_OPEN_SHELL",
    "TESSELLATED_FACE_SURFACE",
    "TRIANGULATED_SURFACE_SET",
    "TRIANGULATED_FACE",
    "COMPLEX_TRIANGULATED_SURFACE_SET",
    "COMPLEX_TRIANGULATED_FACE",
    "TESSELLATED_EDGE_CURVE",
    "TESSELLATED_EDGE",
    "TESSELLATED_VERTEX_POINT",
    "CARTESIAN_POINT",
    "LINE",
    "POLYLINE",
    "CIRCLE",
    "PARABOLA",
    "HYPERBOLA",
    "ELLIPSE",
    "B_SPLINE_CURVE_WITH_KNOTS",
    "BOUNDED_CURVE+B_SPLINE_CURVE+B_SPLINE_CURVE_WITH_KNOTS+CURVE+GEOMETRIC_REPRESENTATION_ITEM+RATIONAL_"
     "B_SPLINE_CURVE+REPRESENTATION_ITEM",
    "BOUNDED_CURVE+B_SPLINE_CURVE+CURVE+GEOMETRIC_REPRESENTATION_ITEM+QUASI_UNIFORM_CURVE+RATIONAL_B_SPLI"
     "NE_CURVE+REPRESENTATION_ITEM",
    "QUASI_UNIFORM_CURVE",
    "BEZIER_CURVE",
    "TRIMMED_CURVE",
    "COMPOSITE_CURVE",
    "BOUNDED_CURVE+COMPOSITE_CURVE+CURVE+CURVE_11+GEOMETRIC_REPRESENTATION_ITEM+REPRESENTATION_ITEM",
    "BOUNDED_CURVE+COMPOSITE_CURVE+CURVE+CURVE_11+GEOMETRIC_REPRESENTATION_ITEM+MEASURE_REPRESENTATION_IT"
     "EM+MEASURE_WITH_UNIT+REPRESENTATION_ITEM",
    "COMPOSITE_CURVE_SEGMENT",
    "PLANE",
    "CONICAL_SURFACE",
    "CYLINDRICAL_SURFACE",
    "SPHERICAL_SURFACE",
    "TOROIDAL_SURFACE",
    "DEGENERATE_TOROIDAL_SURFACE",
    "SURFACE_OF_REVOLUTION",
    "SURFACE_OF_LINEAR_EXTRUSION",
    "B_SPLINE_SURFACE_WITH_KNOTS",
    "BOUNDED_SURFACE+B_SPLINE_SURFACE+B_SPLINE_SURFACE_WITH_KNOTS+GEOMETRIC_REPRESENTATION_ITEM+RATIONAL_"
     "B_SPLINE_SURFACE+REPRESENTATION_ITEM+SURFACE",
    "BOUNDED_SURFACE+B_SPLINE_SURFACE+GEOMETRIC_REPRESENTATION_ITEM+QUASI_UNIFORM_SURFACE+RATIONAL_B_SPLI"
     "NE_SURFACE+REPRESENTATION_ITEM+SURFACE",
    "QUASI_UNIFORM_SURFACE",
    "BEZIER_SURFACE",
    "RECTANGULAR_TRIMMED_SURFACE",
    "OFFSET_SURFACE",
    "CURVE_BOUNDED_SURFACE",
    "BOUNDARY_CURVE",
    "OUTER_BOUNDARY_CURVE",
    "MANIFOLD_SOLID_BREP",
    "BREP_WITH_VOIDS",
    "SHELL",
    "OPEN_SHELL",
    "CLOSED_SHELL",
    "ORIENTED_CLOSED_SHELL",
    "ADVANCED_FACE",
    "ORIENTED_FACE",
    "FACE_SURFACE",
    "EDGE_LOOP",
    "ORIENTED_EDGE",
    "EDGE_CURVE",
    "VERTEX_POINT",
    "POLY_LOOP",
    "FACETED_BREP",
    "AXIS2_PLACEMENT_3D",
};

TEST(CorpusFreeform, EveryFreeformInstanceGivesItsData) {
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for letters outside ASCII. Lowering the extension lets .STP and .STEP files in as well.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && (ext == ".stp" || ext == ".step")) files.push_back(entry.path());
  }
  // The order of a directory iteration is unspecified; sorting gives the same sequence of files,
  // and of failure messages, on every run.
  std::sort(files.begin(), files.end());
  // The entities, with the subtypes their extents hold, and the kind the host must see.
  const std::pair<const char*, const char*> kinds[] = {{"B_SPLINE_CURVE_WITH_KNOTS", "bspline_curve"},
                                                       {"BEZIER_CURVE", "bspline_curve"},
                                                       {"QUASI_UNIFORM_CURVE", "bspline_curve"},
                                                       {"B_SPLINE_SURFACE_WITH_KNOTS", "bspline_surface"},
                                                       {"BEZIER_SURFACE", "bspline_surface"},
                                                       {"QUASI_UNIFORM_SURFACE", "bspline_surface"},
                                                       {"POLYLINE", "polyline"},
                                                       {"COMPOSITE_CURVE", "composite_curve"},
                                                       {"SURFACE_OF_LINEAR_EXTRUSION", "extrusion"},
                                                       {"SURFACE_OF_REVOLUTION", "revolution"},
                                                       {"OFFSET_SURFACE", "offset_surface"}};
  // Counted by the kind the host sees and not by entity, so the three B-spline curve entities
  // share one number, and so do the three surface ones.
  std::map<std::string, int> built;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    auto link = std::make_unique<ShapeFile>(file.string());
    // A file that gives no model is passed over; this test judges the geometry and not the reading
    // of files.
    if (!link->GetSdaiModel()) continue;
    DXSdaiModel* model = link->GetSdaiModel();
    for (const auto& [entity, kind] : kinds) {
      // A model may have no definition for an entity, which simply means there is nothing of that
      // kind to check.
      DXSdaiEntityDefinition* definition = model->GetEntityDefinition(entity);
      if (!definition) continue;
      for (const DXSdaiPrimitiveH& member : definition->GetExtent()->Members()) {
        DXSdaiAppInstance* instance = member.GetInstance();
        KOVBaseUnknown_var element = InternalMapping()->Construct(instance, 1.0, 1.0);
        // A complex instance the table does not name (a rational Bezier) has no element, by the table's rule.
        if (!element) {
          // Only a complex instance may come back without an element. A simple one that does is a
          // failure, reported with its type and label.
          EXPECT_TRUE(instance->IsComplex()) << instance->GetTypeName() << " " << instance->GetLabel();
          continue;
        }
        const KOVHostShapeWalk::Element e = KOVHostShapeWalk::Describe(element.get());
        // Both the kind and the result are checked: an element of the right kind could still fail
        // to hand over its data, and that shows only in the result.
        EXPECT_EQ(e.kind, kind) << instance->GetLabel();
        EXPECT_EQ(e.result, S_OK) << e.type << " " << instance->GetLabel();
        ++built[kind];
      }
    }
    link->Close();
    // The mapping is shared by the whole program and is dropped after each file, so the next file
    // starts with a new one.
    DeleteInternalMapping();
  }
  // The numbers are recorded before the two lookups below, because operator[] on a map inserts a
  // zero entry for a missing key. Only the B-spline kinds must occur in the corpus; the others are
  // checked where they are found.
  for (const auto& [kind, n] : built) RecordProperty(kind, n);
  EXPECT_GT(built["bspline_curve"], 0);
  EXPECT_GT(built["bspline_surface"], 0);
}

// With polyhedral import allowed, every triangulated face and surface set of the real files is a mesh surface that
// hands over its points, normals and triangles, or refuses with E_FAIL one whose triangles name points beyond its
// PNMAX (some sets of the corpus do), since those indices would lie outside the host's point buffer.
TEST(CorpusFreeform, EveryTriangulatedFaceGivesItsMesh) {
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  KOVStepOptions options;
  options.SetPolyhedralAllowed(true);
  // The options are a local passed by address and have to stay alive until the pointer is cleared
  // after the loop.
  KOVStepTools::SetStepOptions(&options);
  // Drops any mapping left from before polyhedral import was allowed, so that the elements below
  // come from one made under these options.
  DeleteInternalMapping();
  int meshes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!entry.is_regular_file() || (ext != ".stp" && ext != ".step")) continue;
    SCOPED_TRACE(entry.path().string());
    auto link = std::make_unique<ShapeFile>(entry.path().string());
    if (!link->GetSdaiModel()) continue;
    DXSdaiModel* model = link->GetSdaiModel();
    for (const char* entity : {"TRIANGULATED_FACE", "COMPLEX_TRIANGULATED_FACE", "TRIANGULATED_SURFACE_SET",
                               "COMPLEX_TRIANGULATED_SURFACE_SET"}) {
      DXSdaiEntityDefinition* definition = model->GetEntityDefinition(entity);
      if (!definition) continue;
      for (const DXSdaiPrimitiveH& member : definition->GetExtent()->Members()) {
        DXSdaiAppInstance* instance = member.GetInstance();
        // The extent of an entity also holds the instances of its subtypes. Taking only the exact
        // type keeps an instance from being checked and counted again under a more general name of
        // the list.
        if (instance->GetTypeName() != entity) continue;
        KOVBaseUnknown_var element = InternalMapping()->Construct(instance, 1.0, 1.0);
        // An assertion and not an expectation, because the element is dereferenced on the next
        // line.
        ASSERT_TRUE(element) << instance->GetLabel();
        const KOVHostShapeWalk::Element e = KOVHostShapeWalk::Describe(element.get());
        EXPECT_EQ(e.kind, "mesh_surface") << instance->GetLabel();
        EXPECT_TRUE(e.result == S_OK || e.result == E_FAIL) << entity << " " << instance->GetLabel();
        // A refused mesh passes the check above but is not counted, so a corpus in which every
        // mesh is refused still fails at the end.
        if (e.result == S_OK) ++meshes;
      }
    }
    link->Close();
  }
  // Cleared before the options go out of scope. The mapping is deleted as well, so that later
  // tests do not go on with one made while polyhedral import was allowed.
  KOVStepTools::SetStepOptions(nullptr);
  DeleteInternalMapping();
  RecordProperty("meshes", meshes);
  EXPECT_GT(meshes, 0);
}

// Every element of every boundary representation, walked down to the vertices and into every curve and surface
// the host is handed, is built: the report names no entity of the table as one without creation function.
TEST(CorpusFreeform, NoNameOfTheTableLacksItsElement) {
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  // A set makes the lookup of each reported name direct, and compares whole names: "FACE" would
  // not match "FACE_SURFACE".
  const std::set<std::string> table(std::begin(kTableNames), std::end(kTableNames));
  size_t walked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!entry.is_regular_file() || (ext != ".stp" && ext != ".step")) continue;
    SCOPED_TRACE(entry.path().string());
    auto link = std::make_unique<ShapeFile>(entry.path().string());
    if (!link->GetSdaiModel()) continue;
    // The report is shared and would otherwise keep the lines of earlier files; after the reset,
    // every line read below belongs to the file named in the scoped trace.
    KOVResetStaticReport();
    auto* representation = new ShapeRepresentation(link->GetSdaiModel(), nullptr, "model", nullptr);
    KOVHostShapeWalk::Topology topology;
    // The walk is what makes the elements get built, so it has to run before the report is read.
    // The sum of the sizes only proves that something was walked.
    walked += KOVHostShapeWalk::Walk(representation, topology).size();
    representation->Release();
    for (const KOVReport::Line& line : StaticReport()->GetLines()) {
      // A line about an entity has its name before this marker: "PLANE : code 4" gives "PLANE".
      // Lines without the marker are other messages and are skipped.
      const size_t at = line.text.find(" : code ");
      if (at == std::string::npos) continue;
      const std::string name = line.text.substr(0, at);
      EXPECT_EQ(line.text.find(" : code 6"), std::string::npos) << line.text;
      // An entity outside the table may be reported here without failing the test; one that the
      // table names may not.
      EXPECT_EQ(table.count(name), 0u) << line.text;
    }
    link->Close();
    DeleteInternalMapping();
  }
  EXPECT_GT(walked, 0u);
}

// The KiCad models are solids of B-spline, planar and cylindrical faces: each face arrives with its surface's data.
TEST(CorpusFreeform, KiCadModelsArriveWithEveryFace) {
  const fs::path kicad = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step" / "kicad";
  if (!fs::exists(kicad)) GTEST_SKIP() << "no KiCad models under " << RAVELIN_SHARED_DIR;
  size_t faces = 0, bsplineFaces = 0;
  // Only the folder itself is read, without its subfolders and without a check of the extension; a
  // file that yields no model is skipped below.
  for (const auto& entry : fs::directory_iterator(kicad)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    auto link = std::make_unique<ShapeFile>(entry.path().string());
    if (!link->GetSdaiModel()) continue;
    auto* representation = new ShapeRepresentation(link->GetSdaiModel(), nullptr, "model", nullptr);
    KOVHostShapeWalk::Topology topology;
    // The result of Walk is a temporary that the range-based loop keeps alive, so the references
    // to elements, shells and faces stay valid in the body.
    for (const auto& element : KOVHostShapeWalk::Walk(representation, topology))
      for (const auto& shell : element.shells)
        for (const auto& face : shell.faces) {
          ++faces;
          EXPECT_EQ(face.result, S_OK) << "face #" << face.id;
          // This has to be an assertion: the lines below read through the surface, and an
          // expectation would let a null one be dereferenced.
          ASSERT_TRUE(face.surface) << "face #" << face.id;
          EXPECT_EQ(face.surface->result, S_OK) << face.surface->type << " of face #" << face.id;
          if (face.surface->kind == "bspline_surface") ++bsplineFaces;
        }
    // Released while the link is still open, since the representation was built on its model; the
    // mapping goes last, as in the other tests of this kind.
    representation->Release();
    link->Close();
    DeleteInternalMapping();
  }
  RecordProperty("faces", static_cast<int>(faces));
  RecordProperty("bspline_faces", static_cast<int>(bsplineFaces));
  // At least one B-spline face must have been met, which also rules out a folder where no file
  // could be read.
  EXPECT_GT(bsplineFaces, 0u);
}

}  // namespace
