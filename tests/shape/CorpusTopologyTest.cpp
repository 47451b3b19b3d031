// The real files: the host receives every face, edge and vertex that the walked representations reach.
#include <filesystem>
#include <set>

#include "ShapeFixture.h"
#include "shape/FlattenedItems.h"

namespace fs = std::filesystem;

namespace {

// Instances of the three kinds reachable by reference from the items that become elements, counted in the model.
struct Reached {
  // Sets of instance pointers, so an edge shared by two faces counts once.
  std::set<const DXSdaiAppInstance*> faces, edges, vertices;
};

// Pushes the instances held in one parameter value, at any depth of nesting: ((#1,#2),#3) adds #1,
// #2 and #3. Numbers, strings and unset values match no branch and add nothing.
void Follow(const DXSdaiPrimitiveH& value, std::vector<DXSdaiAppInstance*>& stack) {
  if (DXSdaiAppInstance* instance = value.GetInstance()) {
    stack.push_back(instance);
  } else if (const DXSdaiAggrInstance* aggregate = value.GetAggregate()) {
    for (const DXSdaiPrimitiveH& member : aggregate->Members()) Follow(member, stack);
  } else if (value.Kind() == DXSdaiValueKind::Typed) {
    Follow(value.CrossPrimitive(), stack);
  }
}

// Walks the references with its own stack instead of recursion, so a long chain of instances
// cannot exhaust the call stack.
Reached Reach(const std::vector<DXSdaiAppInstance*>& items) {
  Reached reached;
  std::set<const DXSdaiAppInstance*> seen;
  std::vector<DXSdaiAppInstance*> stack(items.begin(), items.end());
  while (!stack.empty()) {
    DXSdaiAppInstance* instance = stack.back();
    stack.pop_back();
    // The failed insert is what ends cycles and stops a shared instance from being expanded twice;
    // null items drop out here too.
    if (!instance || !seen.insert(instance).second) continue;
    const std::string& type = instance->GetTypeName();
    // The entity-name table has no vertex loop (a cone's apex bound): the walk does not reach through one.
    if (type == "VERTEX_LOOP") continue;
    // A match does not end the visit: the parameters of a face are still followed below, which is
    // how its edges and vertices are found.
    if (type == "ADVANCED_FACE" || type == "FACE_SURFACE") reached.faces.insert(instance);
    if (type == "EDGE_CURVE") reached.edges.insert(instance);
    if (type == "VERTEX_POINT") reached.vertices.insert(instance);
    for (size_t k = 0; k < instance->GetParameterCount(); ++k) Follow(instance->GetParameter(k), stack);
  }
  return reached;
}

TEST(CorpusTopology, TheHostReceivesEveryFaceEdgeAndVertexTheRepresentationsReach) {
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && (ext == ".stp" || ext == ".step")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  size_t faces = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    auto link = std::make_unique<ShapeFile>(file.string());
    if (!link->GetSdaiModel()) continue;
    DXSdaiModel* model = link->GetSdaiModel();
    // As the document does: a single part answers for the whole model, a part of an assembly for the
    // representations of its product.
    const std::vector<std::vector<DXSdaiAppInstance*>> products =
        link->HasAssembly() ? link->ProductShapes() : std::vector<std::vector<DXSdaiAppInstance*>>(1);
    // Without an assembly the list holds a single empty entry, which gives exactly one pass; its
    // representations then come from ModelRepresentations and not from products[rank].
    for (size_t rank = 0; rank < products.size(); ++rank) {
      ShapeRepresentation* representation = nullptr;
      std::vector<DXSdaiAppInstance*> reps;
      if (!link->HasAssembly()) {
        representation = new ShapeRepresentation(model, nullptr, "model", nullptr);
        reps = ModelRepresentations(model);
      } else {
        KOVListPtr<DXSdaiAppInstance> roots;
        for (DXSdaiAppInstance* rep : products[rank]) roots.Append(rep);
        representation = new ShapeRepresentation(model, roots, "part", nullptr, nullptr);
        reps = products[rank];
      }
      std::vector<DXSdaiAppInstance*> items;
      // Needs the import interface, so it runs before the release below. An item listed by two
      // representations may appear twice here, as Reach visits it once.
      for (const auto& [item, kind] : KindsOfItems(representation->GetImportInterface(), reps)) items.push_back(item);
      KOVHostShapeWalk::Topology topology;
      const auto elements = KOVHostShapeWalk::Walk(representation, topology);
      // From here on only the walk's results and the model's instances are used. Those instances
      // belong to the link, so it is closed after the last product.
      representation->Release();
      const Reached reached = Reach(items);
      const KOVHostShapeWalk::TopologyCounts counts = KOVHostShapeWalk::CountTopology(elements, topology);
      EXPECT_EQ(counts.faces, reached.faces.size()) << "product " << rank;
      EXPECT_EQ(counts.edges, reached.edges.size()) << "product " << rank;
      EXPECT_EQ(counts.vertices, reached.vertices.size()) << "product " << rank;
      faces += counts.faces;
    }
    link->Close();
  }
  RecordProperty("faces", static_cast<int>(faces));
  // Equal counts of zero would satisfy each comparison above, so at least one face must have been
  // received over the whole corpus.
  EXPECT_GT(faces, 0u);
}

}  // namespace
