// The shape import as the host reads it: element lists of the fixtures, their data in mm and in inch and degrees.
#include <cmath>
#include <nlohmann/json.hpp>

#include "KOVHostJsonWriter.h"
#include "KOVHostRecord.h"
#include "KOVHostSummary.h"
#include "KOVIExchangeBodyStructure.h"
#include "KOVReport.h"
#include "KOVSTEPImportInterface.h"
#include "KOVStepImpElement.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"
#include "ShapeFixture.h"

namespace {

const double kPi = 3.14159265358979323846;
const double r2 = 1.0 / std::sqrt(2.0);

// One element as a test expects it. Check compares the keys named in data and ignores further keys
// of the element, so a failing element is listed with empty data and has just its kind and result
// checked.
struct Expected {
  const char* name;
  const char* kind;
  HRESULT result;
  std::vector<std::pair<const char*, std::vector<double>>> data;
};

// Cases are found by name, so their order is free, but FindByName returns the first match and a
// second element of the same name would go unchecked. The ASSERT lines leave this helper alone: a
// missing name skips the remaining cases, while the calling test goes on. Numbers are compared to
// 1e-9 by ExpectNear.
void Check(const std::vector<KOVHostShapeWalk::Element>& elements, const std::vector<Expected>& cases) {
  for (const Expected& c : cases) {
    const KOVHostShapeWalk::Element* element = FindByName(elements, c.name);
    ASSERT_NE(element, nullptr) << c.name;
    EXPECT_EQ(element->kind, c.kind) << c.name;
    EXPECT_EQ(element->result, c.result) << c.name;
    for (const auto& [key, values] : c.data) {
      auto it = element->data.find(key);
      ASSERT_NE(it, element->data.end()) << c.name << " " << key;
      ExpectNear(it->second, values, std::string(c.name) + " " + key);
    }
  }
}

TEST(ShapeImport, MillimetreConicsAndSurfaces) {
  // The report is static and outlives a test, so it is reset before the read; otherwise a message
  // left by an earlier test could upset the Contains check below.
  KOVResetStaticReport();
  auto model = ReadFixture("conics-surfaces-mm.stp");
  const auto elements = WalkModel(model.get());
  // Surface representations come before wireframe ones whatever the file order; the dangling member is
  // skipped and the walk goes on.
  std::vector<std::string> kinds;
  for (const auto& e : elements) kinds.push_back(e.kind);
  // Eighteen entries: nine up to and including the axis system, then the nine of the wireframe
  // representation that a later test walks alone. The circle that comes third in that walk is
  // therefore twelfth here (9 + 3).
  const std::vector<std::string> expected = {"plane",  "cylinder", "cone",      "cone",     "sphere",        "torus",
                                             "torus",  "cone",     "axis_system", "point",  "line",          "circle",
                                             "circle", "ellipse",  "hyperbola", "parabola", "bspline_curve", "point"};
  EXPECT_EQ(kinds, expected);
  EXPECT_FALSE(StaticReport()->Contains("B_SPLINE_CURVE_WITH_KNOTS : code 3"));
  // Expected values follow from the placement. C1 has centre (1,2,3) and radius 10, so its point
  // at 0 degrees is (11,2,3) and at 90 degrees (1,12,3); a full circle starts and ends at the same
  // point. The axis of SP is a unit vector, as 1/9 + 4/9 + 4/9 = 1. C0 and COBAD stay in the list
  // with E_FAIL instead of being dropped.
  Check(elements,
        {
            {"P2D", "point", S_OK, {{"point", {4, 5, 0}}}},
            {"CARTESIAN_POINT #31", "point", S_OK, {{"point", {7, 8, 9}}}},  // a NAME of one blank
            {"L1", "line", S_OK, {{"origin", {1, 2, 3}}, {"direction", {5, 0, 0}}}},
            {"C1",
             "circle",
             S_OK,
             {{"centre", {1, 2, 3}},
              {"axis", {0, 0, 1}},
              {"radius", {10}},
              {"points_0_90", {11, 2, 3, 1, 12, 3}},
              {"start", {11, 2, 3}},
              {"end", {11, 2, 3}},
              {"extents", {0, 0}}}},
            {"C0", "circle", E_FAIL, {}},
            {"E1",
             "ellipse",
             S_OK,
             {{"radii", {5, 2}}, {"major_direction", {0, 1, 0}}, {"minor_direction", {-1, 0, 0}}, {"start", {3, 2, 3}}}},
            {"H1", "hyperbola", S_OK, {{"semi_axes", {3, 4}}, {"ref_direction", {1, 0, 0}}}},
            {"PA", "parabola", S_OK, {{"vertex", {1, 2, 3}}, {"focal_vector", {2, 0, 0}}}},
            {"PL", "plane", S_OK, {{"origin", {1, 2, 3}}, {"normal", {0, 0, 1}}}},
            {"CY", "cylinder", S_OK, {{"radius", {4}}, {"axis", {0, 0, 1}}}},
            {"CO", "cone", S_OK, {{"radius", {2}}, {"semi_angle", {kPi / 4}}, {"angle_range", {0, 2 * kPi}}}},
            {"CO0", "cone", S_OK, {{"radius", {0}}, {"semi_angle", {1e-05}}}},
            {"COBAD", "cone", E_FAIL, {}},
            {"SP", "sphere", S_OK, {{"radius", {6}}, {"axis", {1.0 / 3, 2.0 / 3, 2.0 / 3}}}},
            {"TO", "torus", S_OK, {{"radii", {10, 2}}}},
            {"DT", "torus", S_OK, {{"radii", {2, 3}}}},
            {"frame", "axis_system", S_OK, {{"matrix", {1, 0, 0, 0, 1, 0, 0, 0, 1}}, {"origin", {1, 2, 3}}}},
        });
  // Choosing between the outer and inner part has a meaning just where the tube is wider than the
  // ring. TO has radii 10 and 2 and fails the question; DT has 2 and 3 and answers S_FALSE, which
  // is a success code.
  EXPECT_EQ(FindByName(elements, "TO")->answers.at("select_outer"), E_FAIL);
  EXPECT_EQ(FindByName(elements, "DT")->answers.at("select_outer"), S_FALSE);
  // A hyperbola and a parabola are unbounded, so asking for ends or a parameter range fails,
  // although the elements themselves were read with S_OK.
  EXPECT_EQ(FindByName(elements, "H1")->answers.at("end_points"), E_FAIL);
  EXPECT_EQ(FindByName(elements, "PA")->answers.at("param_extents"), E_FAIL);
  // Without a unit conversion the factors must be exactly 1, hence the exact comparison; the
  // converted factors of the inch test are compared with a tolerance.
  for (const auto& e : elements) {
    EXPECT_EQ(e.lengthFactor, 1.0) << e.name;
    EXPECT_EQ(e.angleFactor, 1.0) << e.name;
  }
  // The id is the instance number in the file, the same 23 that FindInstance takes in the test of
  // the given representations.
  EXPECT_EQ(FindByName(elements, "C1")->id, 23);
  EXPECT_EQ(FindByName(elements, "C1")->type, "CIRCLE");
}

TEST(ShapeImport, InchAndDegreeContext) {
  auto model = ReadFixture("conics-surfaces-inch-deg.stp");
  const auto elements = WalkModel(model.get());
  ASSERT_EQ(elements.size(), 12u);
  // The factors turn file units into millimetres and radians: 25.4 for an inch and pi/180 for a
  // degree.
  for (const auto& e : elements) {
    EXPECT_NEAR(e.lengthFactor, 25.4, 1e-12) << e.name;
    EXPECT_NEAR(e.angleFactor, kPi / 180, 1e-12) << e.name;
  }
  // Lengths arrive already converted: the point (1,2,3) in inches is (25.4, 50.8, 76.2). A line's
  // direction carries its length and is scaled too, 2 inches giving 50.8, while the ellipse's
  // major direction stays a unit vector. The semi-angle of CO45 arrives in radians.
  Check(elements, {
                      {"O", "point", S_OK, {{"point", {25.4, 50.8, 76.2}}}},
                      {"L", "line", S_OK, {{"direction", {50.8, 0, 0}}}},
                      {"C", "circle", S_OK, {{"radius", {50.8}}, {"centre", {25.4, 50.8, 76.2}}}},
                      {"P", "parabola", S_OK, {{"focal_vector", {25.4, 0, 0}}}},
                      {"E", "ellipse", S_OK, {{"radii", {76.2, 25.4}}, {"major_direction", {1, 0, 0}}}},
                      {"CO45", "cone", S_OK, {{"radius", {25.4}}, {"semi_angle", {kPi / 4}}}},
                      {"CO200", "cone", E_FAIL, {}},
                      {"CY", "cylinder", S_OK, {{"radius", {25.4}}}},
                      {"SP", "sphere", S_OK, {{"radius", {25.4}}}},
                      {"TO", "torus", S_OK, {{"radii", {76.2, 25.4}}}},
                      {"PL", "plane", S_OK, {{"origin", {25.4, 50.8, 76.2}}}},
                      {"A", "axis_system", S_OK, {{"origin", {25.4, 50.8, 76.2}}}},
                  });
}

TEST(ShapeImport, ItemsOfAnnotationAndPlainRepresentations) {
  auto model = ReadFixture("items-walk.stp");
  // Created with a plain new because the destructor is protected: the object is reference counted
  // and goes with Release at the end. The lists it hands out belong to it or to its interface, so
  // they are used before that.
  auto* representation = new ShapeRepresentation(model.get(), nullptr, "part", nullptr);
  KOVListValKOVBaseUnknown_var* list = representation->GetListOfElements();
  ASSERT_NE(list, nullptr);
  // Rows stand in the order of the list. The marked column is 1 for points and curves and 0 for
  // the two axis systems.
  struct Row {
    const char* name;
    const char* kind;
    unsigned char marked;
  } rows[] = {
      {"cg frame", "axis_system", 0}, {"cg point", "point", 1},          {"vertex point", "point", 1},
      {"supplemental line", "line", 1}, {"supplemental circle", "circle", 1}, {"supplemental frame", "axis_system", 0},
  };
  ASSERT_EQ(list->Size(), 6);
  // The library's lists count from 1 and the array from 0, hence rows[i - 1].
  for (int i = 1; i <= list->Size(); ++i) {
    const KOVHostShapeWalk::Element e = KOVHostShapeWalk::Describe((*list)[i].get());
    EXPECT_EQ(e.name, rows[i - 1].name);
    EXPECT_EQ(e.kind, rows[i - 1].kind);
    KOVIExchangePropertyOnGeometricalElement_var flags = (*list)[i];
    // The start value 9 is neither of the expected answers, so a call that succeeds without
    // writing its output is caught.
    unsigned char marked = 9;
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->IsGeometryFromAnnotationSet(marked), S_OK);
    EXPECT_EQ(marked, rows[i - 1].marked) << e.name;
  }
  EXPECT_EQ(representation->GetListOfElements(), list);  // built once
  KOVListValKOVIExchangeBody_var* bodies = representation->GetBodies();
  ASSERT_NE(bodies, nullptr);
  ASSERT_EQ(bodies->Size(), 1);  // no shape aspect: every element hangs under the root set
  KOVIExchangeBodyStructure_var root = (*bodies)[1];
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetNumberOfGeometricalElements(), 6);
  EXPECT_TRUE(root->EnumDirectBodies()->IsEmpty());
  // GetBodies returns the address of a member, so equal pointers alone do not show that the body
  // was appended once; the size of one is checked above, before this second call.
  EXPECT_EQ(representation->GetBodies(), bodies);
  representation->Release();
}

TEST(ShapeImport, GivenRepresentationsOnlyAndTheLargestUncertainty) {
  auto model = ReadFixture("conics-surfaces-mm.stp");
  KOVListPtr<DXSdaiAppInstance> roots;
  // Instance 40 is the sole root handed over, so the walk is limited to its nine items and the
  // surfaces of the same model stay out.
  roots.Append(model->FindInstance(40));
  auto* representation = new ShapeRepresentation(model.get(), roots, "wire", nullptr, nullptr);
  KOVListValKOVBaseUnknown_var* list = representation->GetListOfElements();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 9);
  KOVSTEPImportInterface* import = representation->GetImportInterface();
  EXPECT_NEAR(import->GetTolerance(), 0.01, 1e-15);
  // Positions count from 1 and are relative to the list just built: instance 23 is third here
  // because the elements of the other representations are absent.
  EXPECT_EQ(import->GetPositionMap().at(model->FindInstance(23)), 3u);
  representation->Release();
}

}  // namespace

namespace {

TEST(ShapeImport, RecordCarriesTheElementsIntoJsonAndSummary) {
  auto model = ReadFixture("conics-surfaces-inch-deg.stp");
  KOVHostRecord record;
  record.input = "part.stp";
  // The record holds copies of the walked elements; WalkModel has already released its
  // representation by the time the writers run.
  record.document.representations.push_back({"BoundaryRepresentation", S_OK, true, WalkModel(model.get()), {}, {}, {}});
  const nlohmann::json json = nlohmann::json::parse(KOVHostJsonWriter::ToText(record));
  const nlohmann::json& elements = json["document"]["representations"][0]["elements"];
  ASSERT_EQ(elements.size(), 12u);
  EXPECT_EQ(elements[0]["kind"], "cone");
  EXPECT_EQ(elements[0]["factors"][1], 25.4);
  // The twelve elements of this model include one that fails, CO200, and it comes second, right
  // after CO45. A failed element must keep its place in the JSON.
  EXPECT_EQ(elements[1]["result"], "E_FAIL");
  // The summary lists the kinds alphabetically. Its counts add up to 12 because the cone that
  // failed is counted with the good one.
  EXPECT_NE(KOVHostSummary::ToText(record).find("Elements: 1 axis_system 1 circle 2 cone 1 cylinder 1 ellipse 1 "
                                                "line 1 parabola 1 plane 1 point 1 sphere 1 torus"),
            std::string::npos)
      << KOVHostSummary::ToText(record);
}

}  // namespace

namespace {

TEST(ShapeImport, InterfaceAnswersWithoutModelAndRebuildsAfterClean) {
  KOVStepOptions options;
  // The import reaches the options through this static pointer. They are a local of this test, so
  // the pointer has to be set back to null before the test ends.
  KOVStepTools::SetStepOptions(&options);
  KOVVar<KOVSTEPImportInterface> import;
  import.Attach(new KOVSTEPImportInterface());
  int count = 0;
  // Before a model is given the count is not zero and the call succeeds, so it cannot serve as a
  // test for an empty import; the null list below can.
  EXPECT_EQ(import->GetNbOfAllElements(count), S_OK);
  EXPECT_EQ(count, 100000);
  EXPECT_EQ(import->GetListOfElements(), nullptr);
  EXPECT_EQ(import->InitializeMapping(nullptr), E_FAIL);
  // The overload that takes a file name is refused; the one used below takes a model that has
  // already been read.
  EXPECT_EQ(import->InitializeAsInput(KOVUnicodeString("file.stp")), E_NOINTERFACE);

  // Declared after the import, the model would be destroyed first on leaving the scope. The import
  // is therefore set to null by hand further down, while the model still exists.
  auto model = ReadFixture("conics-surfaces-mm.stp");
  import->InitializeAsInput(model.get(), KOVUnicodeString("toto"), KOVUnicodeString("stp"));
  EXPECT_EQ(import->GetDocName().str(), "toto.stp");
  KOVListValKOVBaseUnknown_var* first = import->GetListOfElements();
  ASSERT_NE(first, nullptr);
  // The size is copied now because the list behind first must not be relied on after Clean.
  const int size = first->Size();
  // The tolerance found in the model is also handed to the options object registered at the start.
  ASSERT_TRUE(options.GetReceivedTolerance().has_value());
  EXPECT_NEAR(*options.GetReceivedTolerance(), 0.01, 1e-15);
  EXPECT_EQ(import->GetPositionMap().at(model->FindInstance(50)), 1u);
  import->Clean();
  KOVListValKOVBaseUnknown_var* second = import->GetListOfElements();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Size(), size);
  // After the rebuild the map has one entry per list element, so Clean left no stale positions and
  // the second pass added no duplicates.
  EXPECT_EQ(import->GetPositionMap().size(), static_cast<size_t>(size));
  import = nullptr;
  KOVStepTools::SetStepOptions(nullptr);
}

}  // namespace
