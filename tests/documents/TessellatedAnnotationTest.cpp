// The tessellated annotation representation: the PMI tree of fixture F5, its 2D geometry and graphic attributes,
// the links, the environment switches, the document's Close, and the conversion by the light annotation component.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DocumentHarness.h"
#include "KOVIVURNVXQLightCreation.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepTessellatedAnnotationRepresentation.h"
#include "KOVStpPVN.h"

namespace {

using Tess = KOVIExchangeTessellatedAnnotationRepresentation;

// Sets an environment variable for the life of the object, and removes it after.
struct ScopedEnv {
  // The pointer is stored, not copied, and is used again in the destructor, so the name must
  // outlive the object. The callers pass string literals.
  explicit ScopedEnv(const char* name) : name(name) { setenv(name, "1", 1); }
  ~ScopedEnv() { unsetenv(name); }
  const char* name;
};

// Copies the points out, because a later GetChild can make the same handle stand for another
// sub-element. Each point is two floats, so a count of 2 gives a vector of 4. On failure the
// vector is empty and hr tells why. The flag starts at 0 and must come back as 1 even from a
// failing call, since refused handles pass through here too.
std::vector<float> Polyline(Tess* tess, void* node, HRESULT& hr) {
  const float* points = nullptr;
  int count = 0, flag = 0;
  hr = tess->Get2DPolyline(node, points, count, flag);
  EXPECT_EQ(flag, 1);
  return hr == S_OK ? std::vector<float>(points, points + 2 * count) : std::vector<float>();
}

// Each test calls OpenF5 first and then works on the handles it stored. The node handles are plain
// pointers that the representation gives out; they are refused once the document is closed.
class TessellatedAnnotationTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The switches are set after the base SetUp, so nothing it does can undo them, and before the
    // file is opened.
    KOVStepTools::SetAnnotationsImported(1);
    KOVStepTools::SetImportColorsLayers(1);
  }

  // Opens F5 and asks its annotation representation; the tree's root and its children.
  void OpenF5() {
    // The assertions here return from this helper only, not from the test that called it. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with null handles.
    HRESULT hr = E_FAIL;
    _document = Open(Fixture("pmi_f5.stp"), hr);
    ASSERT_EQ(hr, S_OK);
    KOVIExchangeRepresentation_var rep;
    ASSERT_EQ(_document->GetRepresentation("3dTessellatedAnnotationRepresentation", rep), S_OK);
    // Three interfaces of one representation object: a node handle obtained through _tess is also
    // accepted by _ext and _links.
    _tess = rep;
    _ext = rep;
    _links = rep;
    ASSERT_TRUE(_tess && _ext && _links);
    ASSERT_EQ(_tess->GetRoot(0, _root), S_OK);
    int count = 0;
    ASSERT_EQ(_tess->GetNbChildren(_root, count), S_OK);
    for (int i = 0; i < count; ++i) {
      void* child = nullptr;
      ASSERT_EQ(_tess->GetChild(_root, i, child), S_OK);
      _annotations.push_back(child);
    }
    // The tests index this vector with fixed numbers up to 5, so any other size has to stop them
    // here.
    ASSERT_EQ(_annotations.size(), 6u);
  }

  // On failure the caller gets a null pointer and the expectation names the index.
  void* Child(void* node, int index) {
    void* child = nullptr;
    EXPECT_EQ(_tess->GetChild(node, index, child), S_OK) << index;
    return child;
  }

  // GetNodeKind hands the kind back twice, in its argument and as its return value. The result is
  // therefore compared with the kind and not with S_OK: for an annotation both are 4.
  int Kind(void* node) {
    int kind = 0;
    EXPECT_EQ(_tess->GetNodeKind(node, kind), kind);
    return kind;
  }

  KOVIExchangeInputDocument_var _document;
  KOVIExchangeTessellatedAnnotationRepresentation_var _tess;
  KOVIExchangeTessellatedAnnotationRepresentationExt_var _ext;
  KOVIExchangeTessellatedAnnotationRepresentationLinks_var _links;
  void* _root = nullptr;
  std::vector<void*> _annotations;  // records 1..6: flatness, datum target, note, datum, View, saved view
};

}  // namespace

TEST_F(TessellatedAnnotationTest, TheRootHoldsEveryRecordAsAnAnnotation) {
  ASSERT_NO_FATAL_FAILURE(OpenF5());
  int roots = 0;
  EXPECT_EQ(_tess->GetNbRoots(roots), S_OK);
  EXPECT_EQ(roots, 1);
  void* other = nullptr;
  // There is a single root, so index 1 is the first one past the end. It answers E_FAIL, unlike a
  // child index past the end, which answers S_FALSE at the close of this test.
  EXPECT_EQ(_tess->GetRoot(1, other), E_FAIL);
  EXPECT_EQ(Kind(_root), 4);
  ASSERT_EQ(_annotations.size(), 6u);
  // Row i of this table and entry i of the labels belong to _annotations[i], so the order of the
  // three must stay the same.
  const char* types[][2] = {{"VURN_PVN_Form", "VURN_PVN_SUBTYPE_Flatness"},
                            {"VURN_PVN_Datum", "VURN_PVN_SUBTYPE_DatumTarget"},
                            {"VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_FlagNote"},
                            {"VURN_PVN_Datum", "VURN_PVN_SUBTYPE_DatumSimple"},
                            {"VURN_PVN_View", "VURN_PVN_SUBTYPE_View"},
                            {"VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Group"}};
  // The null entry stands for the view, the one record without a label: for it GetInstanceLabel
  // must fail, and no text is compared.
  const char* labels[] = {"#510", "#540", "#550", "#520", nullptr, "#600"};
  for (size_t i = 0; i < _annotations.size(); ++i) {
    SCOPED_TRACE(i);
    // The handle of an annotation is the address of its KOVStpPVN record, which is why the cast is
    // possible.
    EXPECT_EQ(static_cast<KOVStpPVN*>(_annotations[i])->Flag, -1);
    EXPECT_EQ(Kind(_annotations[i]), 4);
    KOVString type, subType;
    EXPECT_EQ(_tess->GetTypeAndSubType(_annotations[i], type, subType), S_OK);
    EXPECT_EQ(type.str(), types[i][0]);
    EXPECT_EQ(subType.str(), types[i][1]);
    KOVUnicodeString label;
    EXPECT_EQ(_ext->GetInstanceLabel(_annotations[i], label), labels[i] ? S_OK : E_FAIL);
    if (labels[i]) {
      EXPECT_EQ(label.str(), labels[i]);
    }
  }
  void* none = nullptr;
  EXPECT_EQ(_tess->GetChild(_root, 6, none), S_FALSE);
}

TEST_F(TessellatedAnnotationTest, SubElementsComeAsTwoDimensionalGeometry) {
  ASSERT_NO_FATAL_FAILURE(OpenF5());
  // The flatness has three sub-elements: two polylines and a face set.
  void* flatness = _annotations[0];
  int count = 0;
  EXPECT_EQ(_tess->GetNbChildren(flatness, count), S_OK);
  EXPECT_EQ(count, 3);
  // One copy stands for each sub-element in turn.
  void* first = Child(flatness, 0);
  EXPECT_EQ(Kind(first), 6);
  HRESULT hr = E_FAIL;
  // The four floats are the two points (0,0) and (10,0). This must be read before child 1 is
  // asked, because that call changes what the handle stands for.
  EXPECT_EQ(Polyline(_tess.get(), first, hr), (std::vector<float>{0, 0, 10, 0}));
  void* second = Child(flatness, 1);
  EXPECT_EQ(second, first);
  EXPECT_EQ(Polyline(_tess.get(), second, hr), (std::vector<float>{10, 0, 0, 10, 10, 10}));
  void* face = Child(flatness, 2);
  int usage = -1;
  EXPECT_EQ(_tess->GetGeometryUsage(face, usage), S_OK);
  EXPECT_EQ(usage, 1);
  {
    // The variable is set long after the file was opened, yet the answer changes from 1 to 2. It
    // is thus looked up when the usage is asked, and leaving the block removes it for the checks
    // that follow.
    ScopedEnv env("KOVDxStepUsedFaceInPVN");
    EXPECT_EQ(_tess->GetGeometryUsage(face, usage), S_OK);
    EXPECT_EQ(usage, 2);
  }
  const float* points = nullptr;
  const int* counts = nullptr;
  int loops = 0;
  ASSERT_EQ(_tess->GetFaceOutlines(face, points, loops, counts), S_OK);
  ASSERT_EQ(loops, 1);
  ASSERT_EQ(counts[0], 4);
  // The corners go into a set because their order along the outline is not part of the check.
  // Since the set must equal four different corners, a repeated point would also fail.
  std::set<std::pair<float, float>> corners;
  for (int i = 0; i < 4; ++i) corners.insert({points[2 * i], points[2 * i + 1]});
  EXPECT_EQ(corners, (std::set<std::pair<float, float>>{{0, 0}, {10, 0}, {0, 10}, {10, 10}}));
  // The refused call gives an empty vector through the helper, and hr carries the failure checked
  // next.
  EXPECT_EQ(Polyline(_tess.get(), face, hr), std::vector<float>());
  EXPECT_EQ(hr, E_FAIL) << "a face set is no polyline";

  // The datum's own polyline is in its placement's coordinates; its leader is a node of its own.
  void* datum = _annotations[3];
  EXPECT_EQ(_tess->GetNbChildren(datum, count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Polyline(_tess.get(), Child(datum, 0), hr), (std::vector<float>{20, 0, 25, 0, 25, 5}));
  // The leader has kind 4 like an annotation, not kind 6 like a sub-element, so its polyline lies
  // one level deeper, as its only child.
  void* leader = Child(datum, 1);
  EXPECT_EQ(Kind(leader), 4);
  EXPECT_EQ(_tess->GetNbChildren(leader, count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Polyline(_tess.get(), Child(leader, 0), hr), (std::vector<float>{0, 0, 5, 0}));
  // A handle of an earlier annotation's sub-element stays valid: it still stands for the face set last asked.
  EXPECT_EQ(_tess->GetGeometryUsage(first, usage), S_OK);
  EXPECT_EQ(usage, 1);
  EXPECT_EQ(_tess->GetFaceOutlines(first, points, loops, counts), S_OK);
  EXPECT_EQ(loops, 1);
  void* beyond = nullptr;
  // The datum has two children, so index 2 is just past the end and answers S_FALSE, the same as
  // on the root.
  EXPECT_EQ(_tess->GetChild(datum, 2, beyond), S_FALSE);
}

TEST_F(TessellatedAnnotationTest, SubElementsTakeTheirColourAndStyleFromTheColourTable) {
  ASSERT_NO_FATAL_FAILURE(OpenF5());
  // A sub-element is asked here, not its annotation: blue with full alpha, the dash pattern 0x7777
  // with line type 4, and a width of 0.35.
  void* element = Child(_annotations[0], 0);
  int r = 0, g = 0, b = 0, a = 0;
  EXPECT_EQ(_tess->GetColor(element, r, g, b, a), S_OK);
  EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0, 0, 255, 255}));
  std::uint16_t pattern = 0, lineType = 0;
  EXPECT_EQ(_tess->GetLineType(element, pattern, lineType), S_OK);
  EXPECT_EQ(pattern, 0x7777);
  EXPECT_EQ(lineType, 4);
  int visible = -1;
  float width = 0;
  // The name is preset to see whether the call writes it. For a sub-element the call succeeds and
  // leaves the text alone; for the annotation asked below the same variable is overwritten with
  // "target A1".
  KOVUnicodeString name("untouched");
  EXPECT_EQ(_tess->GetVisibilityWidthAndName(element, visible, width, name), S_OK);
  EXPECT_FLOAT_EQ(width, 0.35f);
  EXPECT_EQ(name.str(), "untouched");
  // The datum target's callout has no style: the record's defaults.
  EXPECT_EQ(_tess->GetColor(_annotations[1], r, g, b, a), S_OK);
  EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(_tess->GetVisibilityWidthAndName(_annotations[1], visible, width, name), S_OK);
  EXPECT_EQ(name.str(), "target A1");
  EXPECT_EQ(visible, 0) << "not in the default view";
  EXPECT_FLOAT_EQ(width, 0.13f);
}

TEST_F(TessellatedAnnotationTest, LinksViewsCamerasAndAssociations) {
  ASSERT_NO_FATAL_FAILURE(OpenF5());
  // One vector serves all the calls in turn. Each result is compared in full, so ids left over
  // from the call before would show.
  std::vector<int> ids;
  EXPECT_EQ(_tess->GetLinkedGeometry(_annotations[5], ids), S_OK) << "mapped geometry of the saved view";
  EXPECT_EQ(ids, (std::vector<int>{35, 36}));
  // S_FALSE is not an empty answer here: the list is filled all the same, with the link of the
  // datum target first and that of its datum after it.
  EXPECT_EQ(_tess->GetLinkedGeometry(_annotations[1], ids), S_FALSE);
  EXPECT_EQ(ids, (std::vector<int>{36, 35})) << "own link, then the datum's";
  EXPECT_EQ(_tess->GetAllLinkedGeometry(ids), S_OK);
  // The lists are joined, not merged, and repeated ids stay. After 32 come 36 and 35, the list of
  // the datum target above, and the last two, 35 and 36, are those of the saved view.
  EXPECT_EQ(ids, (std::vector<int>{32, 36, 35, 35, 35, 36}));
  std::vector<void*> associated;
  // The association is read from the datum's side and leads to the datum target, the annotation
  // whose linked geometry above includes the datum's.
  EXPECT_EQ(_tess->GetAssociatedAnnotations(_annotations[3], associated), S_OK);
  EXPECT_EQ(associated, (std::vector<void*>{_annotations[1]}));
  void* view = nullptr;
  int flag = -1;
  EXPECT_EQ(_tess->GetView(_annotations[0], view, flag), S_OK);
  EXPECT_EQ(flag, 1);
  // The view is the very handle found as a child of the root, so a host can compare pointers to
  // match the two.
  EXPECT_EQ(view, _annotations[4]);
  float p[3], d[3], up[3], t[3];
  EXPECT_EQ(_tess->GetCamera(_annotations[5], p, d, up, t), S_OK);
  EXPECT_EQ((std::vector<float>{p[0], p[1], p[2], t[0], t[1]}), (std::vector<float>{0, 0, 100, 500, -500}));
  int links = 0;
  EXPECT_EQ(_links->GetNbSemanticLinks(_annotations[0], links), S_OK);
  EXPECT_EQ(links, 1);
  KOVUnicodeString label;
  EXPECT_EQ(_links->GetSemanticLinkLabel(_annotations[0], 0, label), S_OK);
  EXPECT_EQ(label.str(), "#570");
  // The same question is asked twice on purpose: the repeated answer must neither fail nor count
  // the link a second time.
  EXPECT_EQ(_links->GetNbSemanticLinks(_annotations[0], links), S_OK) << "from the cache";
  EXPECT_EQ(links, 1);
  // With one link, index 0 is the last valid one. A label index past it is an error, as is asking
  // for links on an annotation that has none.
  EXPECT_EQ(_links->GetSemanticLinkLabel(_annotations[0], 1, label), E_FAIL);
  EXPECT_EQ(_links->GetNbSemanticLinks(_annotations[2], links), E_FAIL) << "the note presents no semantic PMI";
}

TEST_F(TessellatedAnnotationTest, TheTextNeedsItsSwitchAndADescription) {
  ASSERT_NO_FATAL_FAILURE(OpenF5());
  // The text holds something beforehand to show that a failing GetText still clears it instead of
  // leaving the old content with the caller.
  KOVUnicodeString text("stale");
  EXPECT_EQ(_tess->GetText(_annotations[0], text), E_FAIL);
  EXPECT_TRUE(text.IsNull());
  // With the switch on, the call gets as far as needing a description, and the failure has a
  // different cause from the one above.
  ScopedEnv env("KOVDXSTEPPVN_UnicodeString");
  EXPECT_EQ(_tess->GetText(_annotations[0], text), E_FAIL) << "F5 gives no description";
}

// Every node operation on a null handle, on a handle the representation never gave, and on every handle once the
// document is closed: failure (or the stated answer), never a read of freed memory.
TEST_F(TessellatedAnnotationTest, HandlesAreRefusedWhenUnknownAndAfterClose) {
  ASSERT_NO_FATAL_FAILURE(OpenF5());
  // The sub-element handle is taken while the document is open, so that after Close a handle that
  // was once valid can be tried.
  void* element = Child(_annotations[0], 0);
  // A record of the right type that the representation did not give out. It has to be refused like
  // a null pointer, so being a KOVStpPVN is not enough to be accepted.
  KOVStpPVN stranger;
  std::vector<void*> refused = {nullptr, &stranger};
  // One list of expectations serves unknown handles and handles outlived by their document. Most
  // operations fail, but the kind is answered with 7, and the child count and the type succeed
  // with nothing to report.
  auto expectRefused = [&](void* h) {
    int kind = 0, count = -1, usage = 0, r, g, b, a, visible, flag;
    EXPECT_EQ(_tess->GetNodeKind(h, kind), 7);
    EXPECT_EQ(_tess->GetNbChildren(h, count), S_OK);
    EXPECT_EQ(count, 0);
    // Output pointers are preset to some valid address, here that of count, so that the null
    // expected afterwards can only have been written by the call.
    void* child = &count;
    EXPECT_EQ(_tess->GetChild(h, 0, child), E_FAIL);
    EXPECT_EQ(child, nullptr);
    KOVString type("kept"), subType;
    EXPECT_EQ(_tess->GetTypeAndSubType(h, type, subType), S_OK);
    EXPECT_EQ(type.str(), "kept");
    float o[3], u[3], v[3];
    EXPECT_EQ(_tess->GetAnnotationPlane(h, o, u, v), E_FAIL);
    EXPECT_EQ(_tess->GetGeometryUsage(h, usage), E_FAIL);
    HRESULT hr = S_OK;
    Polyline(_tess.get(), h, hr);
    EXPECT_EQ(hr, E_FAIL);
    const float* points;
    const int* counts;
    EXPECT_EQ(_tess->GetFaceOutlines(h, points, count, counts), E_FAIL);
    const double* centre;
    double radius, start, end;
    EXPECT_EQ(_tess->Get2DArc(h, centre, radius, start, end, flag), E_FAIL);
    EXPECT_EQ(_tess->GetColor(h, r, g, b, a), E_FAIL);
    KOVUnicodeString name;
    float width;
    EXPECT_EQ(_tess->GetVisibilityWidthAndName(h, visible, width, name), E_FAIL);
    // The list starts with one id, so finding it empty proves that the refused call cleared it.
    std::vector<int> ids{1};
    EXPECT_EQ(_tess->GetLinkedGeometry(h, ids), E_FAIL);
    EXPECT_TRUE(ids.empty());
    std::vector<void*> associated;
    EXPECT_EQ(_tess->GetAssociatedAnnotations(h, associated), E_FAIL);
    float p[3], d[3], up[3], t[3];
    EXPECT_EQ(_tess->GetCamera(h, p, d, up, t), E_FAIL);
    std::uint16_t pattern = 0, lineType = 0;
    EXPECT_EQ(_tess->GetLineType(h, pattern, lineType), E_FAIL);
    // Even a refused call leaves usable values: 0xFFFF with line type 1, the same pair that
    // LineTypeOfPattern gives for that pattern.
    EXPECT_EQ(pattern, 0xFFFF);
    EXPECT_EQ(lineType, 1);
    void* view = &count;
    EXPECT_EQ(_tess->GetView(h, view, flag), E_FAIL);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(_ext->GetInstanceLabel(h, name), E_FAIL);
    EXPECT_EQ(_links->GetNbSemanticLinks(h, count), E_FAIL);
    EXPECT_EQ(_links->GetSemanticLinkLabel(h, 0, name), E_FAIL);
  };
  for (void* h : refused) expectRefused(h);
  ASSERT_EQ(_document->Close(), S_OK);
  // The root, an annotation and a sub-element are the three levels of handle, and Close must put
  // each of them out of use. The set is only read as pointers by the test itself.
  for (void* h : {_root, _annotations[0], element}) expectRefused(h);
  void* root = nullptr;
  EXPECT_EQ(_tess->GetRoot(0, root), E_FAIL);
  std::vector<int> ids;
  EXPECT_EQ(_tess->GetAllLinkedGeometry(ids), E_FAIL);
  KOVIExchangeRepresentation_var again;
  EXPECT_EQ(_document->GetRepresentation("3dTessellatedAnnotationRepresentation", again), S_OK)
      << "the document keeps its representation, now empty";
}

TEST_F(TessellatedAnnotationTest, TheSwitchDecidesWhetherTheRepresentationIsMade) {
  struct Case {
    int annotations;
    HRESULT result;
    bool present;
  };
  // The three values lead to three different answers: 0 gives S_FALSE, 1 gives the representation,
  // 2 gives E_FAIL. The handle must stay empty in both cases without a representation, although
  // one of them is formally a success code.
  const Case cases[] = {{0, S_FALSE, false}, {1, S_OK, true}, {2, E_FAIL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.annotations);
    // The switch is set before Open, and a new document is opened for each value.
    KOVStepTools::SetAnnotationsImported(c.annotations);
    HRESULT hr = E_FAIL;
    KOVIExchangeInputDocument_var document = Open(Fixture("pmi_f5.stp"), hr);
    KOVIExchangeRepresentation_var rep;
    EXPECT_EQ(document->GetRepresentation("3dTessellatedAnnotationRepresentation", rep), c.result);
    EXPECT_EQ(static_cast<bool>(rep), c.present);
    document->Close();
  }
  // Back to the value that allows annotations, so that the failure below comes from the file and
  // not from the switch.
  KOVStepTools::SetAnnotationsImported(1);
  HRESULT hr = E_FAIL;
  KOVIExchangeInputDocument_var plain = Open(Fixture("part_single.stp"), hr);
  KOVIExchangeRepresentation_var rep;
  EXPECT_EQ(plain->GetRepresentation("3dTessellatedAnnotationRepresentation", rep), E_FAIL) << "a file without PMI";
  EXPECT_FALSE(rep);
}

TEST(TessellatedAnnotation, ColoursConvertToBytes) {
  struct Case {
    std::vector<double> components;
    std::vector<int> bytes;
  };
  // Components are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.25 gives 63.75 and so
  // 64. Values outside 0 to 1 are clamped, 1.2 to 255 and -0.1 to 0. A missing fourth component
  // means alpha 255, and fewer than three components give opaque black.
  const Case cases[] = {
      {{0.5, 1.2, -0.1}, {128, 255, 0, 255}}, {{0.0, 1.0, 0.25, 0.5}, {0, 255, 64, 128}}, {{0.5, 0.5}, {0, 0, 0, 255}}};
  for (const Case& c : cases) {
    // Filled with -1, which is no byte value, so an entry the conversion did not write would be
    // noticed.
    int rgba[4] = {-1, -1, -1, -1};
    KOVStepTessellatedAnnotationRepresentation::ColourToBytes(c.components.data(),
                                                              static_cast<int>(c.components.size()), rgba);
    EXPECT_EQ(std::vector<int>(rgba, rgba + 4), c.bytes);
  }
  // 0x1234 gives line type 1, the same as the unbroken 0xFFFF, while 0x3333 and 0x7777 share line
  // type 4. The type alone therefore does not tell the pattern.
  const std::pair<std::uint16_t, std::uint16_t> patterns[] = {{0xFFFF, 1}, {0x3333, 4}, {0x7777, 4},
                                                              {0x0C3F, 2}, {0x5757, 8}, {0x1234, 1}};
  for (const auto& [pattern, lineType] : patterns)
    EXPECT_EQ(KOVStepTessellatedAnnotationRepresentation::LineTypeOfPattern(pattern), lineType) << pattern;
}

TEST(TessellatedAnnotation, WithoutADocumentTheTreeIsEmpty) {
  // The representation is built on a null document, so every answer below has to come without any
  // file behind it.
  KOVVar<KOVStepTessellatedAnnotationRepresentation> rep;
  rep.Attach(new KOVStepTessellatedAnnotationRepresentation(nullptr));
  KOVUnicodeString type;
  EXPECT_EQ(rep->GetRepresentationType(type), S_OK);
  EXPECT_EQ(type.str(), "3dTessellatedAnnotationRepresentation");
  void* root = &type;
  EXPECT_EQ(rep->GetRoot(0, root), E_FAIL);
  EXPECT_EQ(root, nullptr);
  std::vector<int> ids;
  EXPECT_EQ(rep->GetAllLinkedGeometry(ids), E_FAIL);
  float m[4], t[2];
  // The transformation does not depend on a node: a null handle still succeeds and gets the
  // identity, with the matrix 1, 0, 0, 1 and no shift.
  EXPECT_EQ(rep->Get2DTransformation(nullptr, m, t), S_OK);
  EXPECT_EQ((std::vector<float>{m[0], m[1], m[2], m[3], t[0], t[1]}), (std::vector<float>{1, 0, 0, 1, 0, 0}));
}

namespace {

// A document whose annotation representation is given by the test.
class FakeDocument : public KOVIExchangeInputDocument {
  KOV_IMPLEMENTS(FakeDocument, KOVIExchangeInputDocument)
 public:
  // The answer and the representation are given separately, so a test can also build the odd pair
  // of S_OK with no representation.
  FakeDocument(HRESULT answer, KOVIExchangeRepresentation_var rep) : _answer(answer), _rep(std::move(rep)) {}
  HRESULT Initialize(const KOVUnicodeString&) override { return S_OK; }
  // The name asked for is ignored, and the stored handle is handed over even when the answer is a
  // failure.
  HRESULT GetRepresentation(const KOVUnicodeString&, KOVIExchangeRepresentation_var& rep) override {
    rep = _rep;
    return _answer;
  }
  HRESULT GetDocumentPATH(KOVUnicodeString&) override { return S_OK; }
  HRESULT GetDocumentURL(KOVUnicodeString&) override { return S_OK; }
  HRESULT GetDocumentDescription(KOVUnicodeString&) override { return S_OK; }
  HRESULT SetLogError(KOVIExchangeLogError*) override { return S_OK; }
  HRESULT Close() override { return S_OK; }
  HRESULT SetOption(const KOVUnicodeString&, const KOVUnicodeString&) override { return S_OK; }

 private:
  HRESULT _answer;
  KOVIExchangeRepresentation_var _rep;
};

// The host's light annotation component, recording what it was handed.
class RecordingLightCreation : public KOVIVURNVXQLightCreation {
  KOV_IMPLEMENTS(RecordingLightCreation, KOVIVURNVXQLightCreation)
 public:
  // The members are static because the object is created by the factory in the component registry:
  // the test never holds it and can set the answer and read the count only through the class.
  static inline int calls = 0;
  static inline HRESULT answer = S_OK;
  HRESULT ConvertTessellatedAnnotation(KOVIExchangeTessellatedAnnotationRepresentation* rep,
                                       KOVBaseUnknown*&) override {
    ++calls;
    return rep ? answer : E_POINTER;
  }
};

// Gives an empty list both when there is no report and when the report has no lines, so callers
// need not tell the two apart.
std::vector<std::string> ReportLines() {
  std::vector<std::string> lines;
  if (KOVReport* report = StaticReport())
    for (const auto& line : report->GetLines()) lines.push_back(line.text);
  return lines;
}

}  // namespace

TEST(TessellatedAnnotation, TheConversionGoesThroughTheLightComponent) {
  // The report is shared by the process. It is emptied first, because the checks below expect it
  // to have no lines.
  KOVResetStaticReport();
  KOVStepSdaiPVN reader;
  KOVBaseUnknown* target = nullptr;
  KOVIExchangeRepresentation_var rep;
  rep.Attach(static_cast<KOVIExchangeRepresentation*>(new KOVStepTessellatedAnnotationRepresentation(nullptr)));
  auto document = [](HRESULT answer, KOVIExchangeRepresentation_var r) {
    KOVIExchangeInputDocument_var d;
    d.Attach(new FakeDocument(answer, std::move(r)));
    return d;
  };
  EXPECT_EQ(reader.ConvertTessellatedAnnotationToZ5(nullptr, target), E_INVALIDARG);
  EXPECT_EQ(reader.ConvertTessellatedAnnotationToZ5(document(E_FAIL, nullptr), target), E_FAIL);
  EXPECT_EQ(reader.ConvertTessellatedAnnotationToZ5(document(S_OK, nullptr), target), E_FAIL)
      << "no representation, nothing converted";
  // The next call tries the path without the component. If something had registered it already,
  // that call would test something else, so the test stops here.
  ASSERT_FALSE(KOVComponentRegistry::Instance().IsRegistered("KOVVURNVXQLightCreation")) << "not ours";
  EXPECT_TRUE(FAILED(reader.ConvertTessellatedAnnotationToZ5(document(S_OK, rep), target)));
  EXPECT_TRUE(ReportLines().empty());

  KOVComponentRegistry::Instance().Register("KOVVURNVXQLightCreation",
                                            [] { return static_cast<KOVBaseUnknown*>(new RecordingLightCreation()); });
  // S_FALSE is neither the default answer nor a failure, so getting it back shows that the
  // component's own result is passed on unchanged.
  RecordingLightCreation::answer = S_FALSE;
  EXPECT_EQ(reader.ConvertTessellatedAnnotationToZ5(document(S_OK, rep), target), S_FALSE);
  // Exactly one call: the earlier conversions ended before any component was reached.
  EXPECT_EQ(RecordingLightCreation::calls, 1);
  EXPECT_TRUE(ReportLines().empty()) << "an empty reader has no counts to report";
  // The registry outlives the test, and the assertion above relies on finding the name free.
  KOVComponentRegistry::Instance().Unregister("KOVVURNVXQLightCreation");
}
