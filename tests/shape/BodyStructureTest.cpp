// Geometrical sets and the tree of sets of a part: builders, children, visibility, mesh kind, shape aspects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "DXSdaiAppInstance.h"
#include "KOVHostBodyWalk.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostRecord.h"
#include "KOVHostSummary.h"
#include "KOVIExchangeBodyStructure.h"
#include "KOVSTEPImportInterface.h"
#include "KOVStepImpBodyStructure.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepOptions.h"
#include "KOVStepShapeAspectIndex.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"
#include "ShapeFixture.h"

namespace {

// An element that answers a fixed mesh kind, or does not answer the question at all.
class MeshElement : public KOVIExchangePropertyOnGeometricalElement {
  KOV_IMPLEMENTS(MeshElement, KOVIExchangePropertyOnGeometricalElement)
 public:
  explicit MeshElement(HRESULT answer, short kind) : _answer(answer), _kind(kind) {}
  HRESULT IsGeometryFromAnnotationSet(unsigned char&) override { return E_NOTIMPL; }
  HRESULT IsFacetedGeometry(unsigned char&) override { return E_NOTIMPL; }
  HRESULT IsReferenceGeometry(unsigned char&) override { return E_NOTIMPL; }
  HRESULT MustComputeVPOnThisGeometry(unsigned char&) override { return E_NOTIMPL; }
  // The kind is written even when the answer is a failure, so an element can report E_NOTIMPL
  // together with kind 1. The mesh kind test uses this to prove that a set looks at the result
  // before it believes the value.
  HRESULT IsMeshGeometry(short& kind) override {
    kind = _kind;
    return _answer;
  }

 private:
  HRESULT _answer;
  short _kind;
};

// Attach takes over the reference that comes with new, so the returned handle owns the element and
// no Release is needed in the tests.
KOVBaseUnknown_var Mesh(HRESULT answer, short kind) {
  KOVBaseUnknown_var handle;
  handle.Attach(new MeshElement(answer, kind));
  return handle;
}

// For sets fresh from a builder, whose reference belongs to the caller. Wrapped here, the set goes
// away with its handle; a test that keeps the raw pointer has to call Release itself.
KOVIExchangeBodyStructure_var Handle(KOVStepImpBodyStructure* set) {
  KOVIExchangeBodyStructure_var handle;
  handle.Attach(set);
  return handle;
}

// type id 'name' [element ids] (sub-sets), with "hidden" for a hidden set.
void Dump(const KOVHostBodyWalk::Set& set, std::ostringstream& out) {
  // Only a hidden set is marked, so a shown one prints as "GS 3 'outer' [21]" and a hidden one as
  // "GS 3 'outer' hidden [21]".
  out << set.type << ' ' << set.id << " '" << set.name << "'" << (set.shown ? "" : " hidden") << " [";
  for (size_t i = 0; i < set.elements.size(); ++i) out << (i ? "," : "") << set.elements[i];
  out << ']';
  // A set without sub-sets stops after its bracket, so no empty parentheses appear in the expected
  // strings.
  if (set.sets.empty()) return;
  out << " (";
  for (size_t i = 0; i < set.sets.size(); ++i) {
    if (i) out << ", ";
    // Depth first and in the order of the walk: the expected strings therefore pin the order of
    // sets and elements as well as their nesting.
    Dump(set.sets[i], out);
  }
  out << ')';
}

// With any number of bodies other than one, the text says how many there were, so the comparison
// fails with a readable message and front() is not called on an empty vector. The count is left
// untouched in that case, which is why callers start it at 0.
std::string Tree(KOVIExchangeBoundaryRepresentation* representation, int* count = nullptr) {
  const std::vector<KOVHostBodyWalk::Set> bodies = KOVHostBodyWalk::Walk(representation);
  if (bodies.size() != 1) return "bodies: " + std::to_string(bodies.size());
  if (count) *count = bodies.front().elementCount;
  std::ostringstream out;
  Dump(bodies.front(), out);
  return out.str();
}

}  // namespace

TEST(BodyStructure, BuildersChildrenAndVisibility) {
  KOVStepImpBodyStructure* empty = KOVStepImpBodyStructure::BuildFakeGeometricalSet(7, KOVUnicodeString("e"), true);
  KOVIExchangeBodyStructure_var root = Handle(KOVStepImpBodyStructure::BuildFakeGeometricalSet(0, {}, true));
  KOVStepImpBodyStructure* set = KOVStepImpBodyStructure::RetrieveImplementation(root);
  ASSERT_NE(set, nullptr);
  // With true as second argument a set without elements is refused. The pointer is passed by
  // reference and comes back null even on this failure, so the caller must not use or release it
  // afterwards.
  EXPECT_EQ(set->AbsorbBody(empty, true), E_FAIL);
  EXPECT_EQ(empty, nullptr);
  EXPECT_TRUE(set->EnumDirectBodies()->IsEmpty());
  KOVStepImpBodyStructure* kept = KOVStepImpBodyStructure::BuildFakeGeometricalSet(8, KOVUnicodeString("k"), true);
  // With false the same kind of empty set is accepted and becomes a direct child.
  EXPECT_EQ(set->AbsorbBody(kept, false), S_OK);
  EXPECT_EQ(set->EnumDirectBodies()->Size(), 1);
  // A named variable is needed, since a literal nullptr cannot bind to the reference parameter.
  KOVStepImpBodyStructure* none = nullptr;
  EXPECT_EQ(set->AbsorbBody(none, false), E_FAIL);
  EXPECT_EQ(set->AddBody(KOVIExchangeBodyStructure_var(), false), E_INVALIDARG);
  EXPECT_EQ(set->AddGeometricalElement(KOVBaseUnknown_var()), E_INVALIDARG);

  // These lists count from 1, so [1] is the first and here the only child, the set "k".
  KOVStepImpBodyStructure* child = KOVStepImpBodyStructure::RetrieveImplementation((*set->EnumDirectBodies())[1]);
  // Three distinct objects that give no mesh answer: a and b go into the child, c directly into
  // the root.
  const KOVBaseUnknown_var a = Mesh(E_NOTIMPL, 0), b = Mesh(E_NOTIMPL, 0), c = Mesh(E_NOTIMPL, 0);
  child->AddGeometricalElement(a);
  child->AddGeometricalElement(b);
  set->AddGeometricalElement(c);
  // This count includes the sub-sets, 1 of the root plus 2 of the child, while the direct list on
  // the next line holds c alone.
  EXPECT_EQ(root->GetNumberOfGeometricalElements(), 3);
  EXPECT_EQ(root->EnumDirectGeometricalElements()->Size(), 1);
  // Removal looks only at the set's own elements. The root does not hold a directly, so it answers
  // S_FALSE and changes nothing; the child that holds it answers S_OK, and the total falls from 3
  // to 2.
  EXPECT_EQ(set->RemoveGeometricalElement(a), S_FALSE);
  EXPECT_EQ(child->RemoveGeometricalElement(a), S_OK);
  EXPECT_EQ(root->GetNumberOfGeometricalElements(), 2);

  // The copy gets the new id 42 but keeps the name, type and elements of its source. As a has been
  // removed from the child by now, b is the only element left to share.
  KOVIExchangeBodyStructure_var copy = Handle(KOVStepImpBodyStructure::BuildGeometricalSetCopy(42, child));
  KOVStepImpBodyStructure* copied = KOVStepImpBodyStructure::RetrieveImplementation(copy);
  ASSERT_NE(copied, nullptr);
  int id = 0;
  KOVUnicodeString name, type;
  copied->GetId(&id);
  copied->GetName(name);
  EXPECT_EQ(copied->GetType(&type), S_OK);
  EXPECT_EQ(id, 42);
  EXPECT_EQ(name.str(), "k");
  EXPECT_EQ(type.str(), "GS");
  ASSERT_EQ(copied->EnumDirectGeometricalElements()->Size(), 1);
  EXPECT_EQ((*copied->EnumDirectGeometricalElements())[1], b);  // shared, not copied
  EXPECT_EQ(KOVStepImpBodyStructure::BuildGeometricalSetCopy(1, nullptr), nullptr);

  // The casts choose between the two overloads of GetType, for which a bare nullptr would be
  // ambiguous. The text overload checks its argument; the numeric one is not implemented, whatever
  // it is given.
  EXPECT_EQ(copied->GetType(static_cast<KOVUnicodeString*>(nullptr)), E_INVALIDARG);
  EXPECT_EQ(copied->GetType(static_cast<short*>(nullptr)), E_NOTIMPL);
  // The return value is the state after the switch: the copy was shown, so the first call answers
  // false and IsShow gives 0.
  EXPECT_FALSE(copied->ToggleVisibility());
  EXPECT_EQ(copied->IsShow(), 0);
  // Assigning to a handle of another interface asks the same object for that interface, so the
  // property must report the visibility just switched off.
  KOVIExchangeProperty_var property = copy;
  ASSERT_TRUE(property);
  EXPECT_EQ(property->IsShow(), 0);
  KOVIExchangeBody_var body = copy;
  ASSERT_TRUE(body);
  // A set can be reached as a body but has no faces of its own; it answers null here, not an empty
  // list.
  EXPECT_EQ(body->EnumFaces(), nullptr);
  double centroid[3];
  double volume = 0, area = 0;
  EXPECT_EQ(body->GetGeometricProperties(centroid, volume, area), E_NOTIMPL);
  EXPECT_EQ(KOVStepImpBodyStructure::RetrieveImplementation(KOVIExchangeBodyStructure_var()), nullptr);
}

TEST(BodyStructure, MeshKindCountsOnlyWithPolyhedralImport) {
  struct Case {
    const char* what;
    bool polyhedral;
    std::vector<std::pair<HRESULT, short>> elements;
    short kind;
  } cases[] = {
      {"meshes only", true, {{S_OK, 1}, {S_OK, 1}}, 1},
      {"a mesh then another element", true, {{S_OK, 1}, {S_OK, 0}}, 0},
      {"elements that do not answer", true, {{E_NOTIMPL, 1}, {E_NOTIMPL, 1}}, 0},
      {"meshes without polyhedral import", false, {{S_OK, 1}}, 0},
  };
  // Kind 1 needs every element to answer S_OK with 1 and polyhedral import to be allowed. In the
  // second case the pair 1, 0 gives 0, so a single other element is enough to lose the mesh kind.
  for (const Case& c : cases) {
    KOVStepOptions options;
    options.SetPolyhedralAllowed(c.polyhedral);
    // The tools are given the address of a local, so the pointer has to be cleared before the end
    // of each turn, when the options are destroyed.
    KOVStepTools::SetStepOptions(&options);
    KOVIExchangeBodyStructure_var handle = Handle(KOVStepImpBodyStructure::BuildFakeGeometricalSet(1, {}, true));
    KOVStepImpBodyStructure* set = KOVStepImpBodyStructure::RetrieveImplementation(handle);
    for (const auto& [answer, kind] : c.elements) set->AddGeometricalElement(Mesh(answer, kind));
    // No case expects 9, so a call that leaves the argument unwritten shows up as a failure.
    short kind = 9;
    EXPECT_EQ(set->IsMeshGeometry(kind), S_OK);
    EXPECT_EQ(kind, c.kind) << c.what;
    KOVStepTools::SetStepOptions(nullptr);
  }
}

TEST(BodyStructure, SetsFromShapeAspectsByTheirDescription) {
  auto model = ReadFixture("geometrical-sets.stp");
  struct Case {
    DXSdaiInstanceId aspect;
    const char* type;  // null: no set
  } cases[] = {{50, "GS"}, {51, "OGS"}, {55, "OGS"}, {52, nullptr}, {57, nullptr}};
  // Each aspect is tried on its own, with the id 5 given by the caller. The builder answers null
  // for an aspect that does not stand for a set, which is a normal result and not an error.
  for (const Case& c : cases) {
    DXSdaiAppInstance* aspect = model->FindInstance(c.aspect);
    KOVStepImpBodyStructure* set = KOVStepImpBodyStructure::BuildGeometricalSetFromShapeAspect(5, aspect);
    if (!c.type) {
      EXPECT_EQ(set, nullptr) << c.aspect;
      continue;
    }
    ASSERT_NE(set, nullptr) << c.aspect;
    KOVUnicodeString type;
    set->GetType(&type);
    EXPECT_EQ(type.str(), c.type) << c.aspect;
    EXPECT_EQ(set->GetSdaiInstance(), aspect);
    EXPECT_EQ(set->IsShow(), 1);
    // The raw pointer was never wrapped in a handle, so the reference from the builder is given
    // back here.
    set->Release();
  }
  DXSdaiAppInstance* none = nullptr;
  EXPECT_EQ(KOVStepImpBodyStructure::BuildGeometricalSetFromShapeAspect(5, none), nullptr);
}

// Elements: c1..c7 are #21..#27, the frame #28 and the constructive point #29.
const char* const kWholeTree =
    "GS 0 '' [28,23,26,29] (GS 3 'outer' [21] (OGS 4 'inner' [22]), GS 5 'brep aspect' [], "
    "GS 6 'loop a' [24] (OGS 7 'loop b' [25]), GS 8 'of the other part' [27])";
// Limited to the part of #40, set 8 disappears and its element 27 falls back under the root,
// between 26 and 29. The other sets keep their ids and contents.
const char* const kPartTree =
    "GS 0 '' [28,23,26,27,29] (GS 3 'outer' [21] (OGS 4 'inner' [22]), GS 5 'brep aspect' [], "
    "GS 6 'loop a' [24] (OGS 7 'loop b' [25]))";

TEST(BodyStructure, TreeOfAPartFromItsShapeAspects) {
  auto model = ReadFixture("geometrical-sets.stp");
  // The trace is shared by the whole program; without clearing it, refusals left by earlier tests
  // would enter the count below.
  GetStepTrace()->Clear();
  auto* whole = new ShapeRepresentation(model.get(), nullptr, "part", nullptr);
  int count = 0;
  EXPECT_EQ(Tree(whole, &count), kWholeTree);
  // The count covers the whole tree: 4 elements directly under the root (28, 23, 26, 29) and 5 in
  // the sets (21, 22, 24, 25, 27).
  EXPECT_EQ(count, 9);
  ASSERT_NE(whole->GetBodies(), nullptr);
  EXPECT_EQ(whole->GetBodies()->Size(), 1);  // built once
  whole->Release();
  // The cycle between the loops and the aspect related to itself are refused, each with a trace.
  int refused = 0;
  // Counted before the second representation is built, so that its traces cannot add to the
  // number.
  for (const auto& line : GetStepTrace()->GetLines())
    if (line.text.find("its own ancestor") != std::string::npos) ++refused;
  EXPECT_EQ(refused, 2);

  KOVListPtr<DXSdaiAppInstance> roots;
  roots.Append(model->FindInstance(30));
  roots.Append(model->FindInstance(32));
  auto* part = new ShapeRepresentation(model.get(), roots, "part", model->FindInstance(40), nullptr);
  EXPECT_EQ(Tree(part), kPartTree);
  // A second retrieval finds every element placed already.
  KOVIExchangeBodyStructure_var again;
  ASSERT_EQ(part->GetImportInterface()->RetrieveBodyStructure(model->FindInstance(40), nullptr, again), S_OK);
  EXPECT_EQ(again->GetNumberOfGeometricalElements(), 0);
  // Only the direct children are counted, which are 3, 5 and 6; sets 4 and 7 hang below them.
  EXPECT_EQ(again->EnumDirectBodies()->Size(), 3);  // the sets of the aspects are made again, empty
  part->Release();
}

// The file's holder reads the aspects of its model once for all the parts, and again for another model.
TEST(BodyStructure, TheFileHolderReadsTheAspectsOnce) {
  auto model = ReadFixture("geometrical-sets.stp");
  KOVStepImpFileManagers managers;
  // The holder is published by address and is a local, so Unpublish at the end must come before it
  // goes out of scope.
  KOVStepImpFileManagers::SetCurrent(&managers);
  KOVListPtr<DXSdaiAppInstance> roots;
  roots.Append(model->FindInstance(30));
  roots.Append(model->FindInstance(32));
  auto* part = new ShapeRepresentation(model.get(), roots, "part", model->FindInstance(40), nullptr);
  EXPECT_EQ(Tree(part), kPartTree);
  part->Release();
  // The address is kept to show, after a second representation has been walked, that the holder
  // still has the same index and has not read the aspects again.
  const KOVStepShapeAspectIndex* index = &managers.ShapeAspects(model.get());
  auto* whole = new ShapeRepresentation(model.get(), nullptr, "part", nullptr);
  EXPECT_EQ(Tree(whole), kWholeTree);
  whole->Release();
  EXPECT_EQ(&managers.ShapeAspects(model.get()), index);
  EXPECT_EQ(index->Model(), model.get());
  // Null asks for the aspects of all parts, #40 for those of one part. The difference of one is
  // the aspect behind set 8, "of the other part".
  EXPECT_EQ(index->AspectsOf(nullptr).size(), index->AspectsOf(model->FindInstance(40)).size() + 1);

  auto other = ReadFixture("geometrical-sets.stp");
  // Asking for another model makes the holder turn to that one, so the index pointer taken above
  // is not used from here on.
  EXPECT_EQ(managers.ShapeAspects(other.get()).Model(), other.get());
  managers.ForgetModel();
  EXPECT_EQ(managers.ShapeAspects(model.get()).Model(), model.get());
  managers.Unpublish();
}

TEST(BodyStructure, LeftoversGoIntoCopiesOfTheAnnotationGroups) {
  auto model = ReadFixture("geometrical-sets.stp");
  KOVSTEPImportInterface::GroupMap groups;
  KOVBaseUnknown_var shownGroup, hiddenGroup;
  shownGroup.Attach(KOVStepImpBodyStructure::BuildFakeGeometricalSet(100, KOVUnicodeString("callouts"), true));
  KOVStepImpBodyStructure* hidden = KOVStepImpBodyStructure::BuildFakeGeometricalSet(200, KOVUnicodeString("off"), false);
  hiddenGroup.Attach(static_cast<KOVIExchangeBodyStructure*>(hidden));
  // The map goes from the id of an element to its annotation group. One group is given to both an
  // ordinary and a constructive element, to show that it is copied once under each title.
  groups[23] = shownGroup;   // c3, ordinary geometry
  groups[29] = shownGroup;   // the constructive point
  groups[21] = hiddenGroup;  // c1, in the aspect "outer"
  KOVListPtr<DXSdaiAppInstance> roots;
  roots.Append(model->FindInstance(30));
  roots.Append(model->FindInstance(32));
  auto* part = new ShapeRepresentation(model.get(), roots, "part", model->FindInstance(40), &groups);
  // 23 and 29 go into separate copies of "callouts", sets 10 and 11. 26 and 27 have no group and
  // land in the default set 8, while 28 stays at the root. 21 is already placed by its aspect, so
  // its hidden group makes no copy but hides "outer"; the inner set stays shown.
  EXPECT_EQ(Tree(part),
            "GS 0 '' [28] (GS 3 'outer' hidden [21] (OGS 4 'inner' [22]), GS 5 'brep aspect' [], "
            "GS 6 'loop a' [24] (OGS 7 'loop b' [25]), "
            "GS 1 'Main.Vanilla.Title' [] (GS 10 'callouts' [23], GS 8 'Main.Default.Title' [26,27]), "
            "GS 2 'Main.Construction.Title' [] (GS 11 'callouts' [29]))");
  part->Release();
}

TEST(BodyStructure, PartWithoutAspectsHangsItsElementsUnderTheRoot) {
  auto model = ReadFixture("cube-brep-mm.stp");
  auto* representation = new ShapeRepresentation(model.get(), nullptr, "part", nullptr);
  KOVListValKOVBaseUnknown_var* elements = representation->GetListOfElements();
  ASSERT_NE(elements, nullptr);
  const std::vector<KOVHostBodyWalk::Set> bodies = KOVHostBodyWalk::Walk(representation);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(bodies[0].sets.empty());
  // Without aspects there are no sub-sets, so the root must hold as many elements as the
  // representation lists.
  EXPECT_EQ(bodies[0].elements.size(), static_cast<size_t>(elements->Size()));
  EXPECT_EQ(bodies[0].type, "GS");
  representation->Release();
}

TEST(BodyStructure, RecordCarriesTheSetsIntoJsonAndSummary) {
  auto model = ReadFixture("geometrical-sets.stp");
  auto* representation = new ShapeRepresentation(model.get(), nullptr, "part", nullptr);
  KOVHostRecord record;
  KOVHostRecord::Representation rep;
  rep.name = "BoundaryRepresentation";
  rep.present = true;
  // The walk yields plain values, so the representation can be released before the record is
  // written out.
  rep.bodies = KOVHostBodyWalk::Walk(representation);
  representation->Release();
  record.document.representations.push_back(rep);
  const nlohmann::json json = nlohmann::json::parse(KOVHostJsonWriter::ToText(record));
  const nlohmann::json& root = json["document"]["representations"][0]["bodies"][0];
  EXPECT_EQ(root["element_count"], 9);
  // Only the direct elements are listed here, whereas element_count above includes those of the
  // sub-sets.
  EXPECT_EQ(root["elements"], nlohmann::json::array({28, 23, 26, 29}));
  const nlohmann::json& inner = root["sets"][0]["sets"][0];
  EXPECT_EQ(inner["name"], "inner");
  EXPECT_EQ(inner["type"], "OGS");
  EXPECT_EQ(inner["shown"], true);
  EXPECT_EQ(json["counts"]["bodies"], 1);
  // Sets 3 to 8 make six; the root is counted as the body and not among the sets.
  EXPECT_EQ(json["counts"]["geometrical_sets"], 6);
  EXPECT_NE(KOVHostSummary::ToText(record).find("Bodies: 1, geometrical sets: 6"), std::string::npos)
      << KOVHostSummary::ToText(record);
}

// In the real files, each item's first element is placed in the tree exactly once.
TEST(BodyStructure, CorpusTreesHoldEveryItemOnce) {
  namespace fs = std::filesystem;
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".stp") continue;
    SCOPED_TRACE(entry.path().string());
    auto link = std::make_unique<ShapeFile>(entry.path().string());
    if (!link->GetSdaiModel()) continue;
    auto* whole = new ShapeRepresentation(link->GetSdaiModel(), nullptr, "model", nullptr);
    ASSERT_NE(whole->GetListOfElements(), nullptr);
    // The position map has one entry for each item, which makes its size the number of elements
    // the whole tree must hold.
    const size_t items = whole->GetImportInterface()->GetPositionMap().size();
    const std::vector<KOVHostBodyWalk::Set> bodies = KOVHostBodyWalk::Walk(whole);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(static_cast<size_t>(bodies[0].elementCount), items);
    std::vector<int> ids = bodies[0].elements;
    // Sorting brings equal ids side by side, so adjacent_find finds any repetition: 5, 3, 5
    // becomes 3, 5, 5 and it stops at the first 5.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // The representation is built on the model of the link, so it is released before the link is
    // closed.
    whole->Release();
    link->Close();
    ++files;
  }
  // A corpus folder without a single readable file has to fail, since the loop would then have
  // checked nothing.
  EXPECT_GT(files, 0);
}
