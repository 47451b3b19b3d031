// The input document's "TessellatedRepresentation": its node tree, the geometry of its nodes, refused indices,
// and the preferred-tessellation switch pushing out the boundary representation.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVDXSdaiHelper.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeImplementationEscapeRepresentation.h"
#include "KOVIExchangeTessellatedRepresentation.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepColourImported.h"
#include "KOVStepImportServices.h"
#include "KOVStepInputDocument.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepTools.h"

namespace {

using Tess = KOVIExchangeTessellatedRepresentation;

const char* kInch = RAVELIN_FIXTURES "/documents/tessellated-inch.stp";

// One entry for each visit of the walk, not for each node: a set that is its own child gives two
// entries with the same pointer. The parent is the entity name of the node above, and is empty for
// a representation.
struct NodeInfo {
  const void* node = nullptr;
  std::string entity, parent;
  int kind = 0, type = 0;
};

class TessellatedRepresentation : public ::testing::Test {
 protected:
  // The flags belong to the process, not to the document. They are set back before and after each
  // test, so a switch turned on in one does not reach the next.
  void SetUp() override { KOVStepTools::InitFlags(0); }
  void TearDown() override {
    // The document is closed explicitly before the reference is dropped; some tests have no
    // document open at this point.
    if (_document) _document->Close();
    _document = nullptr;
    KOVStepTools::InitFlags(0);
  }

  // The document is kept in the fixture, so it lives as long as the handles taken from it, and a
  // second call replaces it. The returned handle is empty when there is no such representation;
  // callers that want the reason pass hr.
  KOVIExchangeTessellatedRepresentation_var Open(const std::string& path, HRESULT* hr = nullptr) {
    _document.Attach(new KOVStepInputDocument());
    EXPECT_EQ(_document->Initialize(KOVUnicodeString(path)), S_OK);
    KOVIExchangeRepresentation_var representation;
    const HRESULT answer = _document->GetRepresentation(KOVUnicodeString("TessellatedRepresentation"), representation);
    if (hr) *hr = answer;
    return KOVIExchangeTessellatedRepresentation_var(representation);
  }

  // Every node below the representations, depth first, as the host walks them.
  static std::vector<NodeInfo> Walk(Tess* tess) {
    // A node is listed before what lies below it. The check of the self-containing sets depends on
    // that order.
    std::vector<NodeInfo> out;
    int count = 0;
    tess->GetNbRepresentations(count);
    for (int r = 0; r < count; ++r) {
      const void* root = nullptr;
      tess->GetRepresentationNode(r, root);
      WalkNode(tess, root, "", out);
    }
    return out;
  }
  static void WalkNode(Tess* tess, const void* node, const std::string& parent, std::vector<NodeInfo>& out) {
    NodeInfo info;
    info.node = node;
    info.parent = parent;
    KOVUnicodeString name;
    tess->GetNodeEntityName(node, name);
    info.entity = name.str();
    // The kind is read before the children are counted, because counting makes this node the
    // current parent, and a set that is its own child then answers as a leaf.
    tess->GetNodeKind(node, info.kind);
    int children = 0;
    tess->GetNbChildren(node, children);
    // All children are fetched before the first descent, since going down counts the children of
    // other nodes in between.
    std::vector<const void*> below;
    for (int i = 0; i < children; ++i) {
      const void* child = nullptr;
      if (tess->GetChild(node, i, child) == S_OK) below.push_back(child);
    }
    tess->GetNodeType(node, info.type);
    out.push_back(info);
    // A child equal to its node would make the recursion endless. It is recorded once instead,
    // with its kind and type asked again now that the node is the current parent, so a set appears
    // first as a container and then as a leaf of kind 6.
    for (const void* child : below)
      if (child == node)
        out.push_back({node, info.entity, info.entity, [&] { int k = 0; tess->GetNodeKind(node, k); return k; }(),
                       [&] { int t = 0; tess->GetNodeType(node, t); return t; }()});
      else
        WalkNode(tess, child, info.entity, out);
  }

  // The instances of the open model by their NAME.
  std::map<std::string, const void*> Named() {
    // If two instances share a name, the later one wins. Looking up an unknown name with [] gives
    // a null pointer, so a misspelt name reaches the calls as a null node. Instances without a
    // NAME attribute are left out.
    std::map<std::string, const void*> out;
    DXSdaiModel* model = _document->GetSdaiLink()->GetSdaiModel();
    for (size_t i = 0; i < model->GetInstanceCount(); ++i)
      if (DXSdaiAppInstance* instance = model->GetInstance(i); instance->HasAttribute("NAME"))
        out[KOVSdaiRead::Text(instance, "NAME").str()] = instance;
    return out;
  }

  KOVVar<KOVStepInputDocument> _document;
};

TEST_F(TessellatedRepresentation, AbsentWhenTheFileHasNoTessellatedShapeRepresentation) {
  HRESULT hr = S_OK;
  // Both signs of absence are checked: the handle is empty and the answer is E_FAIL. hr starts as
  // S_OK, so the failure must have been written by Open.
  EXPECT_FALSE(Open(RAVELIN_FIXTURES "/documents/part_single.stp", &hr));
  EXPECT_EQ(hr, E_FAIL);
}

TEST_F(TessellatedRepresentation, NodeTreeHasTheKindsOfItsEntities) {
  KOVIExchangeTessellatedRepresentation_var tess = Open(kInch);
  ASSERT_TRUE(tess);
  KOVUnicodeString type;
  KOVIExchangeRepresentation_var(tess)->GetRepresentationType(type);
  EXPECT_EQ(type.str(), "TessellatedRepresentation");
  int count = 0;
  EXPECT_EQ(tess->GetNbRepresentations(count), S_OK);
  EXPECT_EQ(count, 1) << "a draughting model that is also a tessellated shape representation is not one of them";
  // Proves that the count of 1 above is a choice: the second instance exists in the model and is
  // of the kind in question, yet is not offered as a representation.
  DXSdaiAppInstance* drawn = static_cast<DXSdaiAppInstance*>(const_cast<void*>(Named()["drawn"]));
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->IsKindOf("TESSELLATED_SHAPE_REPRESENTATION"));
  // Any address that is not null will do, as it is not read; it shows that the refused call resets
  // the pointer. Index 1 is the first past the single representation.
  const void* node = reinterpret_cast<const void*>(1);
  EXPECT_EQ(tess->GetRepresentationNode(1, node), E_FAIL);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(tess->GetRepresentationNode(-1, node), E_FAIL);

  std::multimap<std::string, NodeInfo> byEntity;
  for (const NodeInfo& info : Walk(tess.get())) byEntity.emplace(info.entity, info);
  struct Case {
    std::string entity;
    size_t count;
    int kind;
  };
  // Kind 1 is the representation, 2 a solid or wire, 3 a shell and 6 a leaf. The curve set is
  // expected zero times, so the kind in its row is never compared.
  const Case cases[] = {{"TESSELLATED_SHAPE_REPRESENTATION", 1, 1}, {"TESSELLATED_SOLID", 1, 2},
                        {"TESSELLATED_WIRE", 1, 2},                 {"TESSELLATED_SHELL", 3, 3},
                        {"TRIANGULATED_FACE", 4, 6},                {"COMPLEX_TRIANGULATED_FACE", 1, 6},
                        {"TESSELLATED_EDGE", 3, 6},                 {"TESSELLATED_VERTEX", 1, 6},
                        {"TESSELLATED_CURVE_SET", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entity);
    EXPECT_EQ(byEntity.count(c.entity), c.count);
    for (auto [it, end] = byEntity.equal_range(c.entity); it != end; ++it) EXPECT_EQ(it->second.kind, c.kind);
  }
  // A surface set or point set is its own only child, a leaf once it is the current parent.
  for (const char* set : {"TRIANGULATED_SURFACE_SET", "TESSELLATED_POINT_SET", "COMPLEX_TRIANGULATED_SURFACE_SET"}) {
    SCOPED_TRACE(set);
    // Two entries for one instance: the set itself and the set as its own child.
    ASSERT_EQ(byEntity.count(set), 2u);
    // Entries with equal keys stay in the order of insertion in a multimap. The first is therefore
    // the set met as a container, and the one after it the set met as a leaf.
    auto it = byEntity.find(set);
    EXPECT_NE(it->second.kind, 6);
    EXPECT_EQ(std::next(it)->second.kind, 6);
  }
  // The edge of a wire is a polyline, the edge of a shell a connecting edge.
  for (auto [it, end] = byEntity.equal_range("TESSELLATED_EDGE"); it != end; ++it)
    EXPECT_EQ(it->second.type, it->second.parent == "TESSELLATED_WIRE" ? 7 : 6) << it->second.parent;
}

TEST_F(TessellatedRepresentation, FaceGeometryAsOffsetsInInches) {
  KOVIExchangeTessellatedRepresentation_var tess = Open(kInch);
  ASSERT_TRUE(tess);
  std::map<std::string, const void*> faces = Named();
  Tess::Face face;
  ASSERT_EQ(tess->GetNodeFace(faces["pnindex"], face), S_OK);
  ASSERT_EQ(face.nPoints, 3);
  // The file is in inches and the answer is scaled by 25.4, so 1 becomes 25.4 and 5 becomes 127.
  // Each point takes three floats, which makes nine for three points.
  const float expected[9] = {0.f, 25.4f, 0.f, 25.4f, 0.f, 0.f, 127.f, 127.f, 127.f};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(face.points[i], expected[i]) << i;
  EXPECT_EQ(face.nNormals, 1);
  ASSERT_EQ(face.nTriangles, 1);
  // The entries are offsets into the float array, not point numbers: points 0, 1 and 2 start at 0,
  // 3 and 6. A caller reads the coordinates of a corner at points[offset] and the two floats after
  // it.
  EXPECT_EQ(std::vector<int>(face.triangles, face.triangles + 3), (std::vector<int>{0, 3, 6}));
  int type = 0;
  tess->GetNodeType(faces["pnindex"], type);
  EXPECT_EQ(type, 2);

  ASSERT_EQ(tess->GetNodeFace(faces["strips"], face), S_OK);
  EXPECT_EQ(face.nPoints, 7);
  EXPECT_EQ(face.nTriangles, 0);
  ASSERT_EQ(face.nStrips, 2);
  // The strips lie one after the other in a single array, and the lengths say where each ends. The
  // first takes four entries, 0, 3, 6 and 9; the second the remaining three, 12, 15 and 18.
  EXPECT_EQ(std::vector<int>(face.stripLengths, face.stripLengths + 2), (std::vector<int>{4, 3}));
  EXPECT_EQ(std::vector<int>(face.strips, face.strips + 7), (std::vector<int>{0, 3, 6, 9, 12, 15, 18}));
  ASSERT_EQ(face.nFans, 1);
  EXPECT_EQ(face.fanLengths[0], 3);
  // Offsets 0, 12 and 15 are the points 0, 4 and 5.
  EXPECT_EQ(std::vector<int>(face.fans, face.fans + 3), (std::vector<int>{0, 12, 15}));

  ASSERT_EQ(tess->GetNodeFace(faces["fans"], face), S_OK);
  ASSERT_EQ(face.nFans, 1);
  // The fan starts at offset 18, which is point 6, and goes on over the points 0, 1 and 2. The
  // order must be kept, since the first entry is the corner shared by its triangles.
  EXPECT_EQ(std::vector<int>(face.fans, face.fans + 4), (std::vector<int>{18, 0, 3, 6}));
}

TEST_F(TessellatedRepresentation, AllPositionsAnsweredWithAMessageWhenPnmaxDisagrees) {
  KOVIExchangeTessellatedRepresentation_var tess = Open(kInch);
  ASSERT_TRUE(tess);
  // Emptied after opening, so that only what GetNodeFace reports is counted.
  KOVResetExchangeErr();
  Tess::Face face;
  ASSERT_EQ(tess->GetNodeFace(Named()["pnmax off"], face), S_OK);
  // All seven positions are given, and the disagreement does not make the call fail.
  EXPECT_EQ(face.nPoints, 7);
  EXPECT_EQ(face.nTriangles, 1);
  int found = 0;
  // Adds one for each message with exactly this text; the sum must be 1, so a message given twice
  // fails too.
  for (const auto& message : GetExchangeErr()->GetMessages())
    found += message.text == "The tessellated entity #36 doesn't respect the Recommended Practices. It may impact "
                             "conversion performance.";
  EXPECT_EQ(found, 1);
  // A face whose PNMAX is the number of positions is read silently.
  KOVResetExchangeErr();
  ASSERT_EQ(tess->GetNodeFace(Named()["strips"], face), S_OK);
  EXPECT_TRUE(GetExchangeErr()->GetMessages().empty());
}

TEST_F(TessellatedRepresentation, ValidationPropertiesOnlyForSolidsShellsAndWires) {
  KOVIExchangeTessellatedRepresentation_var tess = Open(kInch);
  // The validation properties are another interface of the same representation object, and take
  // the same node pointers.
  KOVIExchangeValidationProperties_var vp(tess);
  ASSERT_TRUE(vp);
  std::map<std::string, const void*> named = Named();
  using VP = KOVIExchangeValidationProperties;
  const auto facets = static_cast<VP::NameProperty>(7);
  int count = -1;
  // The file records none: a solid, shell or wire answers that there are no facets; a face is not asked.
  for (const char* node : {"solid", "shell", "wire"})
    EXPECT_EQ(vp->GetVPFromNode(const_cast<void*>(named[node]), facets, count), S_FALSE) << node;
  // The two answers mean different things: S_FALSE says that the node may have the property but
  // none is recorded, E_FAIL that it is not a node to be asked, such as a face or a null pointer.
  EXPECT_EQ(vp->GetVPFromNode(const_cast<void*>(named["pnindex"]), facets, count), E_FAIL);
  EXPECT_EQ(vp->GetVPFromNode(nullptr, facets, count), E_FAIL);
  double x = 0, y = 0, z = 0;
  // For the centroid and the volume a missing record is a failure, even on a solid, unlike the
  // facet count above.
  EXPECT_EQ(vp->GetVPFromNode(const_cast<void*>(named["solid"]), VP::SolidCentroid, x, y, z), E_FAIL);
  EXPECT_EQ(vp->GetVPFromNode(const_cast<void*>(named["solid"]), VP::SolidVolume, x), E_FAIL);
}

TEST_F(TessellatedRepresentation, IndicesNamingNoPointAreRefused) {
  KOVIExchangeTessellatedRepresentation_var tess = Open(kInch);
  ASSERT_TRUE(tess);
  std::map<std::string, const void*> named = Named();
  // One face has an index too high, the other one below zero. Each must be refused as a whole: no
  // points and no triangles are left for a caller to read by mistake.
  for (const char* bad : {"past the points", "below zero"}) {
    SCOPED_TRACE(bad);
    Tess::Face face;
    EXPECT_EQ(tess->GetNodeFace(named[bad], face), E_FAIL);
    EXPECT_EQ(face.nPoints, 0);
    EXPECT_EQ(face.points, nullptr);
    EXPECT_EQ(face.triangles, nullptr);
  }
  // A polyline of one point is no line; a point set stops at its first index past the points.
  const float* points = nullptr;
  int count = 0, strips = 0;
  EXPECT_EQ(tess->GetNodeLineStrip(named["short edge"], points, count, strips), E_FAIL);
  EXPECT_EQ(tess->GetNodeLineStrip(named["edge"], points, count, strips), S_OK);
  EXPECT_EQ(count, 3);
  std::vector<float> set;
  // S_OK although the set was cut short: the two points before the bad index are kept. They make
  // six floats, and set[3] is the x of the second point, 1 inch in millimetres.
  EXPECT_EQ(tess->GetNodePoints(named["points"], set, count), S_OK);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(set.size(), 6u);
  EXPECT_FLOAT_EQ(set[3], 25.4f);
  EXPECT_EQ(tess->GetNodePoints(named["vertex"], set, count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(tess->GetNodePoints(nullptr, set, count), E_FAIL);
  // Child indices below 0 and past the children are refused.
  const void* child = nullptr;
  // With two children the valid indices are 0 and 1, so -1 and 2 are the nearest ones on either
  // side.
  int n = 0;
  tess->GetNbChildren(named["shell"], n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(tess->GetChild(named["shell"], -1, child), E_FAIL);
  EXPECT_EQ(tess->GetChild(named["shell"], 2, child), E_FAIL);
  // The child list is the one of the node named, whatever node was counted last.
  tess->GetNbChildren(named["wire"], n);
  ASSERT_EQ(tess->GetChild(named["shell"], 1, child), S_OK);
  EXPECT_EQ(child, named["strips"]);
}

// Counts of the file itself, read from the model for the faces of its tessellated shape representations (a shell of
// another representation, such as supplemental geometry, is not among them): points named by PNINDEX (or all
// positions), triangles, and strip and fan indices.
struct FileCounts {
  // Filled once from the model and once from the answers of the representation, so that the two
  // can be compared field by field. Strips and fans are measured by their indices, not by their
  // number.
  long long faces = 0, points = 0, triangles = 0, stripIndices = 0, fanIndices = 0;
};

FileCounts CountInModel(DXSdaiModel* model) {
  using namespace KOVDXSdaiHelper;
  FileCounts c;
  // A face is found at a fixed depth: representation, item, member of the item. A face that is
  // reached through two items is counted twice, as it is also visited twice by a walk of the tree.
  std::vector<DXSdaiAppInstance*> faces;
  for (DXSdaiAppInstance* representation : KOVSdaiRead::Extent(model, "TESSELLATED_SHAPE_REPRESENTATION"))
    for (DXSdaiAppInstance* item : Instance::GetInstances(representation, "ITEMS"))
      for (DXSdaiAppInstance* member : Instance::GetInstances(item, "ITEMS"))
        if (member->IsKindOf("TESSELLATED_FACE")) faces.push_back(member);
  for (DXSdaiAppInstance* face : faces) {
    ++c.faces;
    // A missing or an empty PNINDEX means that the face uses every position of its coordinates
    // list, so the length of that list is added instead.
    DXSdaiAggrInstance* pnindex = Instance::GetAggregate(face, "PNINDEX");
    if (pnindex && pnindex->GetMemberCount() > 0)
      c.points += pnindex->GetMemberCount();
    else
      c.points += Instance::GetAggregate(Instance::GetInstance(face, "COORDINATES"), "POSITION_COORDS")->GetMemberCount();
    if (DXSdaiAggrInstance* t = Instance::GetAggregate(face, "TRIANGLES")) c.triangles += t->GetMemberCount();
    for (DXSdaiAggrInstance* s : Instance::GetAggregates(face, "TRIANGLE_STRIPS")) c.stripIndices += s->GetMemberCount();
    for (DXSdaiAggrInstance* s : Instance::GetAggregates(face, "TRIANGLE_FANS")) c.fanIndices += s->GetMemberCount();
  }
  return c;
}

FileCounts CountAnswered(Tess* tess, const std::vector<NodeInfo>& nodes) {
  FileCounts c;
  for (const NodeInfo& info : nodes) {
    // Only leaves of type 1 or 2 are faces; the other leaves, such as edges with type 6 or 7, are
    // passed over.
    if (info.kind != 6 || (info.type != 1 && info.type != 2)) continue;
    Tess::Face face;
    // A face that is refused is not counted, and so shows up as a lower number of faces than the
    // file has.
    if (tess->GetNodeFace(info.node, face) != S_OK) continue;
    ++c.faces;
    c.points += face.nPoints;
    c.triangles += face.nTriangles;
    for (int s = 0; s < face.nStrips; ++s) c.stripIndices += face.stripLengths[s];
    for (int s = 0; s < face.nFans; ++s) c.fanIndices += face.fanLengths[s];
  }
  return c;
}

std::string NistModel() {
  return std::string(RAVELIN_SHARED_DIR) + "/corpus/step/nist/nist_ftc_08_asme1_ap242-e1-tg.stp";
}

TEST_F(TessellatedRepresentation, NistModelYieldsTheFacesOfTheFile) {
  const std::string path = NistModel();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "corpus not present";
  KOVIExchangeTessellatedRepresentation_var tess = Open(path);
  ASSERT_TRUE(tess);
  const FileCounts file = CountInModel(_document->GetSdaiLink()->GetSdaiModel());
  const FileCounts answered = CountAnswered(tess.get(), Walk(tess.get()));
  // Without this, a file in which no face was found would satisfy every comparison below as 0
  // equals 0.
  EXPECT_GT(file.faces, 0);
  EXPECT_EQ(answered.faces, file.faces);
  EXPECT_EQ(answered.points, file.points);
  EXPECT_EQ(answered.triangles, file.triangles);
  EXPECT_EQ(answered.stripIndices, file.stripIndices);
  EXPECT_EQ(answered.fanIndices, file.fanIndices);
}

TEST_F(TessellatedRepresentation, PreferredTessellationPushesOutTheBoundaryRepresentation) {
  const std::string path = NistModel();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "corpus not present";
  // The switch is set before the document is created and initialized. The helper Open is not used
  // here, because it would ask for the tessellated representation before the boundary one.
  KOVStepTools::SetPreferedTessRep(1);
  _document.Attach(new KOVStepInputDocument());
  ASSERT_EQ(_document->Initialize(KOVUnicodeString(path)), S_OK);
  KOVIExchangeRepresentation_var boundary, first, second;
  EXPECT_EQ(_document->GetRepresentation(KOVUnicodeString("BoundaryRepresentation"), boundary), E_FAIL);
  EXPECT_FALSE(boundary);
  EXPECT_EQ(_document->GetRepresentation(KOVUnicodeString("TessellatedRepresentation"), first), S_OK);
  EXPECT_EQ(_document->GetRepresentation(KOVUnicodeString("TessellatedRepresentation"), second), S_OK);
  ASSERT_TRUE(first);
  // The second request must hand out the same object, not a new one, so that node pointers and
  // state belong to one representation.
  EXPECT_EQ(first.get(), second.get());
}

}  // namespace

namespace {

// Sets an environment variable for the life of one test.
class ScopedEnv {
 public:
  // Only the pointer is stored, so the name has to stay valid until the destructor has removed the
  // variable.
  ScopedEnv(const char* name, const char* value) : _name(name) { ::setenv(name, value, 1); }
  ~ScopedEnv() { ::unsetenv(_name); }

 private:
  const char* _name;
};

TEST_F(TessellatedRepresentation, FacetedBrepReadAsTessellatedUnderItsSwitch) {
  const std::string path = RAVELIN_FIXTURES "/documents/faceted-mm.stp";
  {
    HRESULT hr = S_OK;
    // This attempt comes first, in a block of its own, and the document is closed before the
    // switch is set. The same file is then opened anew under the switch.
    EXPECT_FALSE(Open(path, &hr)) << "without the switch a faceted B-rep is no tessellated representation";
    _document->Close();
  }
  // Declared before Open and alive to the end of the test, so the switch also covers the calls on
  // the nodes.
  ScopedEnv faceted("KOVDXSTEPFacetedAsTess", "1");
  KOVIExchangeTessellatedRepresentation_var tess = Open(path);
  ASSERT_TRUE(tess);
  std::map<std::string, const void*> named = Named();
  const void* brep = named["faceted"];
  int kind = 0, count = 0;
  const void* root = nullptr;
  ASSERT_EQ(tess->GetRepresentationNode(0, root), S_OK);
  EXPECT_EQ(tess->GetNodeKind(root, kind), S_OK);
  EXPECT_EQ(kind, 1);
  ASSERT_EQ(tess->GetNodeKind(brep, kind), S_OK);
  EXPECT_EQ(kind, 2);
  ASSERT_EQ(tess->GetNbChildren(brep, count), S_OK);
  EXPECT_EQ(count, 3) << "the faces of its outer shell";

  struct Case {
    const char* face;
    std::vector<float> points, normal;
  };
  // In the first and third case the edges from the first point give a cross product of (0, 0, 4),
  // while the expected normal is (0, 0, -1): it has unit length and points against the order of
  // the points. In the second all points lie on one line, so the product is zero and there is no
  // length to divide by.
  const Case cases[] = {
      {"triangle", {0, 0, 0, 2, 0, 0, 0, 2, 0}, {0, 0, -1}},
      {"degenerate", {0, 0, 0, 2, 0, 0, 4, 0, 0}, {0, 0, 0}},  // no direction: a zero normal, not NaN
      {"quad", {0, 0, 0, 2, 0, 0, 2, 2, 0}, {0, 0, -1}},       // the triangle of its first three points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Tess::Face face;
    ASSERT_EQ(tess->GetNodeFace(named[c.face], face), S_OK);
    ASSERT_EQ(face.nPoints, 3);
    EXPECT_EQ(std::vector<float>(face.points, face.points + 9), c.points);
    ASSERT_EQ(face.nNormals, 1);
    EXPECT_EQ(std::vector<float>(face.normals, face.normals + 3), c.normal);
    ASSERT_EQ(face.nTriangles, 1);
    // A quad, too, comes out as one triangle with three points of its own, so the offsets are the
    // same for every face.
    EXPECT_EQ(std::vector<int>(face.triangles, face.triangles + 3), (std::vector<int>{0, 3, 6}));
  }
}

}  // namespace

namespace {

const char* kLinks = RAVELIN_FIXTURES "/documents/tessellated-links.stp";

TEST_F(TessellatedRepresentation, ExactItemsOfTheNodesRecordedOnlyWhenTessellationIsPreferred) {
  // Both switches are needed: the second and third case each leave one of them off, and then no
  // link may be found at all.
  struct Case {
    int annotations, preferred;
    bool recorded;
  } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
  // exact item -> the node that stands for it
  const std::pair<unsigned int, int> links[] = {{19, 24}, {18, 25}, {14, 21}, {16, 22}, {17, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.annotations << c.preferred);
    // Each round starts from the default flags, so the switches of the round before have no part
    // in the result.
    KOVStepTools::InitFlags(0);
    KOVStepTools::SetAnnotationsImported(c.annotations);
    KOVStepTools::SetPreferedTessRep(c.preferred);
    KOVIExchangeTessellatedRepresentation_var tess = Open(kLinks);
    ASSERT_TRUE(tess);
    // The walk visits every node before the lookups start; its list is not needed.
    Walk(tess.get());
    for (const auto& [exact, node] : links) {
      int found = -1;
      // The lookup answers 0 when the item has a node and -1 when it has none. The id is compared
      // only in the first case.
      EXPECT_EQ(KOVStepTools::RetrieveTessIdFromExact(exact, found), c.recorded ? 0 : -1) << exact;
      if (c.recorded) {
        EXPECT_EQ(found, node) << exact;
      }
    }
    _document->Close();
    _document = nullptr;
  }
}

TEST_F(TessellatedRepresentation, EscapeMethodsAnswerCurveAndPointStyles) {
  KOVIExchangeTessellatedRepresentation_var tess = Open(kLinks);
  ASSERT_TRUE(tess);
  KOVIExchangeImplementationEscapeRepresentation_var escape(tess);
  ASSERT_TRUE(escape);
  // These collections count from 1: the two methods are names[1] and names[2].
  KOVListValKOVUnicodeString names, signatures;
  EXPECT_EQ(escape->ListEscapeMethods(names, signatures), S_OK);
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(names[1].str(), "GetNodeCurveStyle");
  EXPECT_EQ(signatures[1].str(),
            "GetNodeCurveStyle(const void* iNodeID, unsigned int& oPattern, unsigned int& oRatio, float& Thickness)");
  EXPECT_EQ(names[2].str(), "GetNodePointStyle");

  // The wire is styled dashed 0.5 wide, the vertex has a ring marker; their records are entries 1 and 2.
  KOVStepColourImported* colours = _document->GetSdaiLink()->StepColourImported();
  ASSERT_NE(colours, nullptr);
  // The order matters: each SetPropertieImport is followed by the curve and point style calls that
  // belong to the same record. The dashed style goes with the first record, and the ring with the
  // second, which is asked for as entry 2 further down.
  colours->AllocateColourImported();
  colours->SetPropertieImport(27, 0.0, 0.0, 1.0, 1);
  colours->StepAttrCurveStyle()->SetLineTypeAndWidth(KOVUnicodeString("dashed"), 0.5, 0);
  colours->StepAttrPointStyle()->SetPointTypeImp(KOVUnicodeString("x"));
  colours->SetPropertieImport(23, 1.0, 0.0, 0.0, 1);
  colours->StepAttrCurveStyle()->SetLineTypeAndWidth(KOVUnicodeString("continuous"), 0.13, 0);
  colours->StepAttrPointStyle()->SetPointTypeImp(KOVUnicodeString("ring"));
  std::map<std::string, const void*> named = Named();
  int count = 0;
  // The children of the wire are counted before its first child is fetched, as the host does.
  tess->GetNbChildren(named["wire"], count);
  const void* wireEdge = nullptr;
  ASSERT_EQ(tess->GetChild(named["wire"], 0, wireEdge), S_OK);

  // The host asks a node's style while it walks the node's container.
  struct Case {
    const char* method;
    const void* parent;
    const void* node;
    HRESULT result;
    std::vector<double> values;  // pattern, ratio, thickness, or the point type
  } cases[] = {
      {"GetNodeCurveStyle", nullptr, named["wire"], S_OK, {0x7777, 4, 0.5}},
      {"GetNodeCurveStyle", named["wire"], wireEdge, S_OK, {0x7777, 4, 0.5}},  // a polyline takes its wire's style
      {"GetNodeCurveStyle", named["shell"], named["edge"], S_OK, {0xFFFF, 1, 0.13}},
      {"GetNodeCurveStyle", nullptr, nullptr, E_FAIL, {}},
      {"GetNodePointStyle", nullptr, named["vertex"], S_OK,
       {static_cast<double>(colours->StepAttrPointStyle()->GetPointTypeImp(2))}},
      {"GetNodePointStyle", nullptr, named["edge"], E_FAIL, {}},
      {"GetNodePointStyle", nullptr, nullptr, E_FAIL, {}},
      {"GetNodeSurfaceStyle", nullptr, named["edge"], E_FAIL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " " << c.node);
    // Counting and fetching the first child makes the container the current parent. The wire's
    // polyline has no style of its own, and its expected values are those of the wire.
    if (c.parent) {
      const void* first = nullptr;
      tess->GetNbChildren(c.parent, count);
      tess->GetChild(c.parent, 0, first);
    }
    // The node is the only argument, passed as a raw pointer in position 1.
    KOVRawCollPV arguments, results;
    arguments.Append(const_cast<void*>(c.node));
    EXPECT_EQ(escape->CallEscapeMethod(KOVUnicodeString(c.method), arguments, results), c.result);
    // The size is asserted before any element is read; a failing method must leave the results
    // empty.
    ASSERT_EQ(static_cast<size_t>(results.Size()), c.values.size());
    if (c.values.size() == 3) {
      // The results are untyped pointers to single values, in the order of the signature. The
      // caller has to know the type of each and owns it, so they are deleted below through the
      // types they were cast to.
      auto* pattern = static_cast<unsigned int*>(results[1]);
      auto* ratio = static_cast<unsigned int*>(results[2]);
      auto* thickness = static_cast<float*>(results[3]);
      EXPECT_EQ(*pattern, c.values[0]);
      EXPECT_EQ(*ratio, c.values[1]);
      EXPECT_FLOAT_EQ(*thickness, static_cast<float>(c.values[2]));
      delete pattern;
      delete ratio;
      delete thickness;
    } else if (c.values.size() == 1) {
      auto* type = static_cast<unsigned int*>(results[1]);
      EXPECT_EQ(*type, c.values[0]);
      delete type;
    }
  }
  // An empty argument list must be refused with E_FAIL, not read as if a node were there.
  KOVRawCollPV none, results;
  EXPECT_EQ(escape->CallEscapeMethod(KOVUnicodeString("GetNodeCurveStyle"), none, results), E_FAIL);
}

}  // namespace
