// The real files: every product's boundary representation lists one element per supported flattened item.
#include <filesystem>
#include <map>

#include "KOVSTEPImportInterface.h"
#include "ShapeFixture.h"
#include "shape/FlattenedItems.h"

namespace fs = std::filesystem;

namespace {

// A missing corpus directory gives an empty list, which the test below turns into a skip instead
// of a failure. The sort fixes the order, since directory iteration promises none.
std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    // The extension must match one of these four spellings exactly; a mixed-case one such as
    // ".Stp" is passed over.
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
    auto link = std::make_unique<ShapeFile>(file.string());
    if (!link->GetSdaiModel()) continue;
    DXSdaiModel* model = link->GetSdaiModel();
    // Null roots ask for the whole model. The representation is kept until its import interface
    // has served the expected counts, then released.
    auto* whole = new ShapeRepresentation(model, nullptr, "model", nullptr);
    const auto all = KOVHostShapeWalk::Walk(whole);
    EXPECT_EQ(KOVHostShapeWalk::Count(all), ExpectedOfModel(model, whole->GetImportInterface()));
    // ExpectedKind rebuilds the instance with its default factors of 1.0, because only the kind is
    // compared here.
    for (const auto& element : all)
      EXPECT_EQ(ExpectedKind(model->FindInstance(element.id)), element.kind) << element.name;
    elementCount += static_cast<int>(all.size());
    whole->Release();
    const std::vector<std::vector<DXSdaiAppInstance*>> products = link->ProductShapes();
    // One pass for each product, so a file without products is checked by the whole-model walk
    // alone.
    for (size_t rank = 0; rank < products.size(); ++rank) {
      KOVListPtr<DXSdaiAppInstance> roots;
      for (DXSdaiAppInstance* rep : products[rank]) roots.Append(rep);
      auto* representation = new ShapeRepresentation(model, roots, "part", nullptr, nullptr);
      const auto elements = KOVHostShapeWalk::Walk(representation);
      EXPECT_EQ(KOVHostShapeWalk::Count(elements),
                ExpectedOfRoots(representation->GetImportInterface(), products[rank]))
          << "product " << rank;
      for (const auto& element : elements) {
        EXPECT_EQ(ExpectedKind(model->FindInstance(element.id)), element.kind) << element.name;
        EXPECT_EQ(element.result, S_OK) << element.type << " " << element.name << " #" << element.id;
      }
      representation->Release();
      ++representations;
    }
    link->Close();
  }
  // Files without a model are skipped silently, so these totals keep a run that compared nothing
  // from passing.
  EXPECT_GT(representations, 0);
  EXPECT_GT(elementCount, 0);
}

}  // namespace
