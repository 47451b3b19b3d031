// The real files: the colours of the electronic-component models' styled items and the layers of the test models
// reach the tables and the elements.
#include <array>
#include <filesystem>
#include <map>
#include <set>

#include "KOVStepColourImported.h"
#include "KOVStepImportLayer.h"
#include "KOVStepOptions.h"
#include "KOVStepSdaiReaders.h"
#include "ShapeFixture.h"

namespace fs = std::filesystem;

namespace {

using Colour = std::array<double, 3>;

// Runs the import over STEP files of the shared corpus and compares its colours and layers with
// values worked out separately from the raw instances. The helpers follow the attributes
// themselves and give maps from instance id to colour or to layer number. Each test opens a file
// with ShapeFile, checks the table that the link holds against such a map, then checks the
// elements from WalkModel against the same map. Fresh current options are made before the first
// file is opened. A folder that is missing or holds no .stp or .step file yields an empty list,
// and the test is then skipped.
std::vector<fs::path> FilesIn(const char* folder) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step" / folder;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".stp" || ext == ".step")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A null instance gives an empty list, so the nested loops below can chain through a missing
// reference without testing each step.
std::vector<DXSdaiAppInstance*> Members(DXSdaiAppInstance* instance, const char* attribute) {
  std::vector<DXSdaiAppInstance*> members;
  if (instance) ReadAttrVectorOfSdaiInstance(instance, attribute, members);
  return members;
}

// Null in gives null out, and an attribute that gives no instance leaves the null too, so calls
// can be chained.
DXSdaiAppInstance* At(DXSdaiAppInstance* instance, const char* attribute) {
  DXSdaiAppInstance* value = nullptr;
  if (instance) ReadAttrSdaiInstanceOfSdaiInstance(instance, attribute, value);
  return value;
}

// The fill colour each styled item of the presentation representations gives its item, the last one winning.
std::map<int, Colour> FillColoursOfStyledItems(DXSdaiModel* model) {
  std::map<int, Colour> colours;
  std::vector<DXSdaiAppInstance*> reps;
  // Only this kind of representation is searched, so a styled item listed elsewhere adds nothing
  // to the expected colours.
  CreateListWithNameEntity(model, "MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION", reps);
  for (DXSdaiAppInstance* rep : reps)
    for (DXSdaiAppInstance* styled : Members(rep, "ITEMS")) {
      DXSdaiAppInstance* item = At(styled, "ITEM");
      if (!item) continue;
      for (DXSdaiAppInstance* assignment : Members(styled, "STYLES"))
        for (DXSdaiAppInstance* usage : Members(assignment, "STYLES"))
          for (DXSdaiAppInstance* element : Members(At(usage, "STYLE"), "STYLES"))
            for (DXSdaiAppInstance* fill : Members(At(element, "FILL_AREA"), "FILL_STYLES")) {
              DXSdaiAppInstance* rgb = At(fill, "FILL_COLOUR");
              Colour c{};
              // All three components must be readable before the colour is stored; one that fails
              // leaves any earlier colour of the item in place. The assignment overwrites, which
              // is how the last one wins.
              if (rgb && ReadAttrValueDoubleOfSdaiInstance(rgb, "RED", c[0]) &&
                  ReadAttrValueDoubleOfSdaiInstance(rgb, "GREEN", c[1]) &&
                  ReadAttrValueDoubleOfSdaiInstance(rgb, "BLUE", c[2]))
                colours[static_cast<int>(item->GetId())] = c;
            }
    }
  return colours;
}

// Compared with IsKindOf, so subtypes count as well: a CIRCLE is accepted as a CURVE. Items of
// other kinds get no layer.
const char* const kLayerKinds[] = {"TRIMMED_CURVE", "RECTANGULAR_TRIMMED_SURFACE", "MANIFOLD_SOLID_BREP", "POINT",
                                   "CURVE",         "SURFACE",                     "OPEN_SHELL",          "CLOSED_SHELL",
                                   "PLACEMENT"};

// A direct assignment wins over a set membership whichever comes first; among direct ones the last wins, among
// memberships the first; a trimmed item gives its layer to its basis.
std::map<int, int> ExpectedLayers(DXSdaiModel* model) {
  // Kept apart while reading because the two follow opposite rules: direct entries overwrite, set
  // memberships keep the first. They are merged at the end.
  std::map<int, int> direct, throughSets;
  std::vector<DXSdaiAppInstance*> assignments;
  CreateListWithNameEntity(model, "PRESENTATION_LAYER_ASSIGNMENT", assignments);
  for (DXSdaiAppInstance* assignment : assignments) {
    KOVUnicodeString name;
    ReadAttrStringOfSdaiInstance(assignment, "NAME", name);
    unsigned number = 0;
    // Names that do not start with a number, and numbers from 1000 up, become layer 0: "12" gives
    // 12, "abc" and "1000" give 0. The item still has a layer then.
    if (std::sscanf(name.str().c_str(), "%u", &number) != 1 || number >= 1000) number = 0;
    // The flag tells whether the item was reached through a container. An explicit stack is used,
    // so nesting depth costs no call depth. Its reversed order does not matter, as one assignment
    // gives all its items the same number.
    std::vector<std::pair<DXSdaiAppInstance*, bool>> work;
    for (DXSdaiAppInstance* item : Members(assignment, "ASSIGNED_ITEMS")) work.push_back({item, false});
    std::set<DXSdaiAppInstance*> opened;
    while (!work.empty()) {
      // Copies the entry, which has to happen before pop_back destroys it; item is also reassigned
      // further down.
      auto [item, member] = work.back();
      work.pop_back();
      if (!item) continue;
      if (item->IsKindOf("GEOMETRIC_SET") || item->IsKindOf("SHELL_BASED_SURFACE_MODEL")) {
        // A container is opened once per assignment, so sets that hold each other come to an end.
        if (!opened.insert(item).second) continue;
        for (DXSdaiAppInstance* m : Members(item, item->IsKindOf("GEOMETRIC_SET") ? "ELEMENTS" : "SBSM_BOUNDARY"))
          work.push_back({m, true});
        continue;
      }
      bool supported = false;
      for (const char* kind : kLayerKinds) supported |= item->IsKindOf(kind);
      if (!supported) continue;
      // The layer is recorded for the basis, not for the trimmed item. A basis that cannot be
      // reached leaves null, and the item is dropped.
      if (item->IsKindOf("TRIMMED_CURVE")) item = At(item, "BASIS_CURVE");
      if (item && item->IsKindOf("RECTANGULAR_TRIMMED_SURFACE")) item = At(item, "BASIS_SURFACE");
      if (!item) continue;
      const int id = static_cast<int>(item->GetId());
      if (member)
        throughSets.emplace(id, static_cast<int>(number));
      else
        direct[id] = static_cast<int>(number);
    }
  }
  // Again emplace: a membership only fills an id that has no direct layer.
  for (const auto& [id, layer] : throughSets) direct.emplace(id, layer);
  return direct;
}

std::set<Colour> Distinct(const std::map<int, Colour>& colours) {
  std::set<Colour> distinct;
  for (const auto& [id, c] : colours) distinct.insert(c);
  return distinct;
}

}  // namespace

TEST(PresentationCorpus, ComponentModelsGiveTheColoursOfTheirStyledItems) {
  const std::vector<fs::path> files = FilesIn("kicad");
  if (files.empty()) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  // Drops options that an earlier test may have left current, so the files are read with fresh
  // ones.
  KOVStepOptions::DeleteCurrentOptions();
  KOVStepOptions::CreateCurrentOptions(0);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    ShapeFile link(file.string());
    ASSERT_NE(link.GetSdaiModel(), nullptr);
    DXSdaiModel* model = link.GetSdaiModel();
    KOVStepColourImported* table = link.StepColourImported();
    ASSERT_NE(table, nullptr);
    const std::map<int, Colour> expected = FillColoursOfStyledItems(model);
    // An empty map would let the loops below pass without checking anything.
    EXPECT_FALSE(expected.empty());
    std::set<Colour> received;
    for (const auto& [id, colour] : expected) {
      Colour c{};
      double alpha = 0;
      int visibility = 0;
      // The answer is the order number of the record; 0 would mean that the item has none.
      EXPECT_GT(table->GetPropertieImport(id, &c[0], &c[1], &c[2], &alpha, &visibility), 0) << "#" << id;
      EXPECT_EQ(c, colour) << "#" << id;
      received.insert(c);
    }
    EXPECT_EQ(received, Distinct(expected));
    // With every expected id found above, equal counts mean that the table holds no further
    // records.
    EXPECT_EQ(table->GetNbRecords(), static_cast<int>(expected.size()));
    // Solids and faces of styled items arrive with their colour; together they give every colour of the file.
    const auto elements = WalkModel(model);
    std::set<Colour> ofElements;
    int coloured = 0;
    // Counts and compares only elements that have an expected colour. The ASSERT inside leaves the
    // lambda alone, so the walk goes on to the other elements.
    auto check = [&](int id, const KOVHostShapeWalk::Presentation& presentation) {
      auto it = expected.find(id);
      if (it == expected.end()) return;
      ++coloured;
      ASSERT_TRUE(presentation.colour) << "#" << id;
      EXPECT_EQ(*presentation.colour, it->second) << "#" << id;
      ofElements.insert(*presentation.colour);
    };
    for (const auto& element : elements) {
      check(element.id, element.presentation);
      for (const auto& shell : element.shells)
        for (const auto& face : shell.faces) check(face.id, face.presentation);
    }
    // The count catches styled items that never arrive as a solid or a face, which the lambda by
    // itself cannot notice.
    EXPECT_EQ(coloured, static_cast<int>(expected.size()));
    EXPECT_EQ(ofElements, Distinct(expected));
  }
  KOVStepOptions::DeleteCurrentOptions();
}

TEST(PresentationCorpus, TestModelsGiveTheLayersOfTheirAssignments) {
  const std::vector<fs::path> files = FilesIn("nist");
  if (files.empty()) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  KOVStepOptions::DeleteCurrentOptions();
  KOVStepOptions::CreateCurrentOptions(0);
  int layered = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    ShapeFile link(file.string());
    // A file without a model is passed over here; the minimum at the end of the test keeps that
    // from hiding too much.
    if (!link.GetSdaiModel()) continue;
    DXSdaiModel* model = link.GetSdaiModel();
    KOVStepImportLayer* layers = link.StepImportLayer();
    ASSERT_NE(layers, nullptr);
    const std::map<int, int> expected = ExpectedLayers(model);
    // Equal sizes rule out pairs beyond those looked up in the loop below.
    EXPECT_EQ(layers->GetNbPairs(), expected.size());
    for (const auto& [id, layer] : expected) {
      DXSdaiAppInstance* instance = model->FindInstance(static_cast<DXSdaiInstanceId>(id));
      EXPECT_EQ(layers->GetEntityLayer(instance), layer) << "#" << id;
    }
    if (!expected.empty()) ++layered;
    for (const auto& element : WalkModel(model)) {
      auto it = expected.find(element.id);
      if (it == expected.end()) {
        EXPECT_FALSE(element.presentation.layer) << element.id;
      } else {
        // The layer of an element is optional, and an empty one is unequal to any number, so a
        // missing layer fails here as well.
        EXPECT_EQ(element.presentation.layer, it->second) << element.id;
      }
    }
  }
  // At least five files must have brought layers, so the test cannot pass on files without
  // assignments.
  EXPECT_GE(layered, 5);
  KOVStepOptions::DeleteCurrentOptions();
}
