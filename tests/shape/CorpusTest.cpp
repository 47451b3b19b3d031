// The real files: every product's boundary representation lists one element per supported flattened item.
#include <filesystem>
#include <map>

#include "KOVSTEPImportInterface.h"
#include "KOVStepSdaiLink.h"
#include "KOVStpAsmProd.h"
#include "ShapeFixture.h"

namespace fs = std::filesystem;

namespace {

// The entity names that have an element class, with the host kind each one answers.
const std::map<std::string, std::string> kKinds = {
    {"CARTESIAN_POINT", "point"},        {"AXIS2_PLACEMENT_3D", "axis_system"}, {"LINE", "line"},
    {"CIRCLE", "circle"},                {"ELLIPSE", "ellipse"},                {"HYPERBOLA", "hyperbola"},
    {"PARABOLA", "parabola"},            {"PLANE", "plane"},                    {"CYLINDRICAL_SURFACE", "cylinder"},
    {"CONICAL_SURFACE", "cone"},         {"SPHERICAL_SURFACE", "sphere"},       {"TOROIDAL_SURFACE", "torus"},
    {"DEGENERATE_TOROIDAL_SURFACE", "torus"},
};

// Kind counts of the supported items of the representations, in the order the whole-model walk takes them:
// the representation kinds, then the plain representations of product shapes and supplemental geometry.
std::map<std::string, int> ExpectedOfModel(DXSdaiModel* model, KOVSTEPImportInterface* import) {
  const char* kinds[] = {"GEOMETRICALLY_BOUNDED_SURFACE_SHAPE_REPRESENTATION",
                         "EDGE_BASED_WIREFRAME_SHAPE_REPRESENTATION",
                         "MANIFOLD_SURFACE_SHAPE_REPRESENTATION",
                         "FACETED_BREP_SHAPE_REPRESENTATION",
                         "ADVANCED_BREP_SHAPE_REPRESENTATION",
                         "GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION",
                         "SHELL_BASED_WIREFRAME_SHAPE_REPRESENTATION",
                         "CONSTRUCTIVE_GEOMETRY_REPRESENTATION"};
  std::vector<DXSdaiAppInstance*> reps;
  for (const char* kind : kinds)
    if (DXSdaiEntityDefinition* definition = model->GetEntityDefinition(kind))
      for (const DXSdaiPrimitiveH& rep : definition->GetExtent()->Members()) reps.push_back(rep.GetInstance());
  if (DXSdaiEntityDefinition* sdrs = model->GetEntityDefinition("SHAPE_DEFINITION_REPRESENTATION"))
    for (const DXSdaiPrimitiveH& value : sdrs->GetExtent()->Members()) {
      DXSdaiAppInstance* sdr = value.GetInstance();
      DXSdaiAppInstance* rep = sdr->GetAttribute("USED_REPRESENTATION").GetInstance();
      DXSdaiAppInstance* def = sdr->GetAttribute("DEFINITION").GetInstance();
      if (!rep || !def || rep->GetTypeName() != "SHAPE_REPRESENTATION") continue;
      DXSdaiString name;
      const bool supplemental = def->GetTypeName() == "PROPERTY_DEFINITION" &&
                                def->GetAttribute("NAME").GetString(name) && std::string(name.c_str()) == "supplemental geometry";
      if (def->GetTypeName() == "PRODUCT_DEFINITION_SHAPE" || supplemental) reps.push_back(rep);
    }
  std::map<std::string, int> expected;
  for (DXSdaiAppInstance* rep : reps) {
    const auto items = import->GetListOfItems(rep);
    for (DXSdaiAppInstance* item : *items) {
      auto kind = kKinds.find(item->GetTypeName());
      if (kind != kKinds.end()) ++expected[kind->second];
    }
  }
  return expected;
}

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".stp" || ext == ".step" || ext == ".STP" || ext == ".STEP"))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Corpus, EveryBoundaryRepresentationListsItsElements) {
  const std::vector<fs::path> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  int representations = 0, elementCount = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    auto link = std::make_unique<KOVStepSdaiLink>();
    if (link->CreateSdaiModel(KOVUnicodeString(file.string()), 0) != 0 || !link->GetSdaiModel()) continue;
    DXSdaiModel* model = link->GetSdaiModel();
    auto* whole = new KOVStepBoundaryRepresentation(model, nullptr, "model", nullptr);
    const auto all = KOVHostShapeWalk::Walk(whole);
    EXPECT_EQ(KOVHostShapeWalk::Count(all), ExpectedOfModel(model, whole->GetImportInterface()));
    for (const auto& element : all) EXPECT_EQ(kKinds.at(element.type), element.kind) << element.name;
    elementCount += static_cast<int>(all.size());
    whole->Release();
    for (int rank = 0; rank < link->GetProdSize(); ++rank) {
      KOVStpAsmProd* product = link->GetProd(rank);
      if (!product || product->shapeRepresentations.empty()) continue;
      KOVListPtr<DXSdaiAppInstance> roots;
      for (DXSdaiAppInstance* rep : product->shapeRepresentations) roots.Append(rep);
      auto* representation = new KOVStepBoundaryRepresentation(model, roots, "part", nullptr, nullptr);
      const auto elements = KOVHostShapeWalk::Walk(representation);
      std::map<std::string, int> expected;
      for (DXSdaiAppInstance* rep : product->shapeRepresentations) {
        const auto items = representation->GetImportInterface()->GetListOfItems(rep);
        for (DXSdaiAppInstance* item : *items) {
          auto kind = kKinds.find(item->GetTypeName());
          if (kind != kKinds.end()) ++expected[kind->second];
        }
      }
      EXPECT_EQ(KOVHostShapeWalk::Count(elements), expected) << "product " << rank;
      for (const auto& element : elements) {
        EXPECT_EQ(kKinds.at(element.type), element.kind) << element.name;
        EXPECT_EQ(element.result, S_OK) << element.type << " " << element.name << " #" << element.id;
      }
      representation->Release();
      ++representations;
    }
    link->CloseSdaiModel();
  }
  EXPECT_GT(representations, 0);
  EXPECT_GT(elementCount, 0);
}

}  // namespace
