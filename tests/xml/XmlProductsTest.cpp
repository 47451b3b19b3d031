// The product structure of AP242 XML files: products, instances and placements, documents and nested files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepTools.h"
#include "KOVStepXMLDocument.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVStepXMLProduct.h"
#include "KOVStepXMLProductInstance.h"
#include "KOVTrace.h"
#include "TestSupport.h"
#include "XmlTreeSupport.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, line endings included, so the multi-line search strings
// handed to Replace can match the fixture text. A file that cannot be opened gives an empty
// string, and the first Replace on it then reports the missing text.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An existing file is truncated first. The stream closes on return, so the complete text is on
// disk before the importer opens the path.
void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Only the first occurrence is changed, so an edit meant for a later element needs a search string
// that is unique to it. ASSERT_NE leaves just this function: the caller goes on with the unedited
// text, but the test is already marked as failed and the message shows the text that was sought.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Gives each test a private copy of the product fixtures, so tests may rewrite, delete and add
// files freely. The helpers follow the path of a reader: Open a document, take its Roots, list
// Instances of a product, and go on from each instance through Child.
class XmlProductsTest : public ::testing::Test {
 protected:
  // Reset comes first because options and flags are process-wide and may still hold what an
  // earlier test set. The recursive copy brings the subfolders along, which the assembly reaches
  // by relative references.
  void SetUp() override {
    Reset();
    _dir = MakeTempDir("ravelin-xmlproducts");
    const fs::path fixtures = fs::path(RAVELIN_FIXTURES) / "xml" / "products";
    fs::copy(fixtures, _dir, fs::copy_options::recursive);
  }
  // The error_code overload keeps a failed removal from throwing out of the teardown. An empty
  // _dir means that SetUp never got as far as making the folder, so there is nothing to remove.
  void TearDown() override {
    Reset();
    std::error_code ec;
    if (!_dir.empty()) fs::remove_all(_dir, ec);
  }
  // Also called inside the row loops of several tests, since options set for one row would
  // otherwise still apply to the next. It has to run before the document is opened and before new
  // options are created, because it deletes the option instances.
  static void Reset() {
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepOptions::DeleteCurrentOptions();
    KOVStepTools::InitFlags(0);
    KOVResetExchangeErr();
    GetStepTrace()->Clear();
  }

  // The assembly file with each edit applied, written beside the fixtures of the folder.
  fs::path Assembly(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    // The file is read and overwritten in place, so the edits of successive calls add up. A test
    // that loops over rows must put the pristine text back first, or the text it wants to replace
    // is already gone. Within one call the edits run in order, each on the result of the one
    // before.
    std::string text = ReadAll(_dir / "asm.stpx");
    for (const auto& [from, to] : edits) Replace(text, from, to);
    WriteAll(_dir / "asm.stpx", text);
    return _dir / "asm.stpx";
  }

  // EXPECT is used in place of ASSERT because a function that returns a value cannot contain a
  // fatal assertion. Initialize may return any success code here, not just S_OK.
  static KOVIExchangeInputDocument_var Open(const fs::path& path) {
    KOVIExchangeInputDocument_var document;
    EXPECT_EQ(KOVInstantiateComponent("stpimpxml", KOVIExchangeInputDocument::ClassIID(), document.Out()), S_OK);
    EXPECT_TRUE(SUCCEEDED(document->Initialize(path.string())));
    return document;
  }

  // A document without a product structure gives an empty list, so callers check the size before
  // they index. These lists count from 1: roots[1] is the first root.
  static KOVListValKOVIExchangeProduct_var Roots(const KOVIExchangeInputDocument_var& document) {
    KOVListValKOVIExchangeProduct_var roots;
    KOVIExchangeRepresentation_var rep;
    if (document->GetRepresentation("ProductStructureRepresentation", rep) != S_OK) return roots;
    KOVIExchangeProductRepresentation_var structure(rep);
    if (structure) structure->GetRootProducts(roots);
    return roots;
  }

  // The call fills all the attributes at once and only the first is kept. A test that needs the
  // description calls GetProductAttributes itself.
  static std::string Name(const KOVIExchangeProduct_var& product) {
    KOVUnicodeString name, version, productName, description, externalName;
    KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceNotKnown;
    product->GetProductAttributes(name, version, productName, description, externalName, source);
    return name.str();
  }

  // The result code is dropped because the list tells enough: a part with nothing below it shows
  // up as size 0.
  static KOVListValKOVIExchangeProductInstance_var Instances(const KOVIExchangeProduct_var& product) {
    KOVListValKOVIExchangeProductInstance_var list;
    product->GetInstanceList(list);
    return list;
  }

  fs::path _dir;
};

// The matrix is held row by row: the image of the x axis is m[0], m[3], m[6]. Everything starts at
// zero, so a call that leaves the arrays untouched cannot pass for an identity placement.
struct Placement {
  double m[9] = {};
  double t[3] = {};
};

// A failed GetPlacement is recorded but does not stop the test; the zeros that remain then fail
// the comparison as well.
Placement PlacementOf(const KOVIExchangeProductInstance_var& instance) {
  Placement p;
  EXPECT_EQ(instance->GetPlacement(p.m, p.t), S_OK);
  return p;
}

// Steps from an occurrence down to the product it places. Several instances may lead to the same
// product object, which the tests check by comparing addresses.
KOVIExchangeProduct_var Child(const KOVIExchangeProductInstance_var& instance) {
  KOVIExchangeProduct_var product;
  instance->GetReferenceProduct(product);
  return product;
}

// The vectors must hold nine and three numbers, since they are indexed without a check. The
// tolerance is absolute, in the units the placement arrives in, and leaves room only for rounding
// in the frame arithmetic.
void ExpectPlacement(const Placement& p, const std::vector<double>& m, const std::vector<double>& t) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(p.m[i], m[static_cast<size_t>(i)], 1e-9) << "coefficient " << i;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.t[i], t[static_cast<size_t>(i)], 1e-9) << "translation " << i;
}

const std::vector<double> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Read by rows, this sends x (1, 0, 0) to (0, 1, 0) and y (0, 1, 0) to (-1, 0, 0), a positive
// quarter turn. Its transpose would be the opposite turn, so mixing up rows and columns makes a
// test fail.
const std::vector<double> kQuarterTurnZ = {0, -1, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// Covers the three ways of writing a placement, the order of the instances and the conversion of
// units across two levels.
TEST_F(XmlProductsTest, TwoLevelAssemblyGivesProductsInstancesAndPlacementsInMillimetres) {
  KOVIExchangeInputDocument_var document = Open(Assembly());
  KOVListValKOVIExchangeProduct_var roots = Roots(document);
  ASSERT_EQ(roots.Size(), 1);
  EXPECT_EQ(Name(roots[1]), "Top assembly");
  KOVListValKOVIExchangeProductInstance_var top = Instances(roots[1]);
  ASSERT_EQ(top.Size(), 3);

  // The rows stand in the order in which the instances are expected, because the loop pairs top[i]
  // with rows[i - 1].
  struct Row {
    const char* instance;
    const char* product;
    std::vector<double> matrix;
    std::vector<double> translation;
  } rows[] = {
      // Direct form: the nine numbers list the matrix column by column.
      {"PLATE-01.1", "Plate", kQuarterTurnZ, {10, 0, 0}},
      // Placement form: the identity frame onto a frame turned a quarter about z at (0, 50, 0).
      {"PLATE-01.2", "Plate", kQuarterTurnZ, {0, 50, 0}},
      // Cartesian form.
      {"SUB-01.1", "Sub assembly", kIdentity, {0, 0, 100}},
  };
  for (int i = 1; i <= 3; ++i) {
    const Row& row = rows[i - 1];
    SCOPED_TRACE(row.instance);
    KOVUnicodeString name, description;
    EXPECT_EQ(top[i]->GetNameAndDescription(name, description), S_OK);
    EXPECT_EQ(name.str(), row.instance);
    EXPECT_EQ(Name(Child(top[i])), row.product);
    ExpectPlacement(PlacementOf(top[i]), row.matrix, row.translation);
  }
  // The sub assembly's view is in metres: 0.01 0.02 0 arrives as millimetres.
  KOVListValKOVIExchangeProductInstance_var sub = Instances(Child(top[3]));
  // Stops before sub[1] is read if the sub assembly came back empty.
  ASSERT_EQ(sub.Size(), 1);
  EXPECT_EQ(Name(Child(sub[1])), "BOLT-M6");  // a part without a name is named by its identifier
  ExpectPlacement(PlacementOf(sub[1]), kIdentity, {10, 20, 0});
  // A leaf answers with an empty list; Walk relies on the same behaviour to end its recursion.
  EXPECT_EQ(Instances(Child(sub[1])).Size(), 0);
}

// Each row either replaces the two frames of the second plate or, with empty frames, cuts the
// translation of the first plate to two numbers. All of them must still give a usable placement.
TEST_F(XmlProductsTest, PlacementFormsWithMissingOrDegenerateData) {
  // This has to equal the fixture character for character, the line break and indentation
  // included, or Replace does not find it.
  const std::string original =
      "<Origin uid=\"ax_o2\"><Position>0 0 0</Position><Axis>0 0 1</Axis><RefDirection>1 0 0</RefDirection></Origin>\n"
      "                  <Target uid=\"ax_t2\"><Position>0 50 0</Position><Axis>0 0 1</Axis><RefDirection>0 1 0</RefDirection></Target>";
  // The expected translation is the target point minus the turned origin. For the first row the
  // quarter turn takes (10, 0, 0) to (0, 10, 0), so (0, 50, 0) - (0, 10, 0) gives (0, 40, 0). In
  // the skewed row the axis (0, 0, 2) shrinks to (0, 0, 1), and (3, 0, 1) without its part along
  // the axis becomes (1, 0, 0). The target's (0, 4, 0) becomes (0, 1, 0), hence a quarter turn.
  struct Row {
    const char* what;
    std::string frames;
    std::vector<double> matrix;
    std::vector<double> translation;
  } rows[] = {
      {"an offset origin lands on the target point",
       "<Origin><Position>10 0 0</Position><Axis>0 0 1</Axis><RefDirection>1 0 0</RefDirection></Origin>"
       "<Target><Position>0 50 0</Position><Axis>0 0 1</Axis><RefDirection>0 1 0</RefDirection></Target>",
       kQuarterTurnZ, {0, 40, 0}},
      {"a missing origin position is the origin",
       "<Origin><Axis>0 0 1</Axis><RefDirection>1 0 0</RefDirection></Origin>"
       "<Target><Position>0 50 0</Position><Axis>0 0 1</Axis><RefDirection>0 1 0</RefDirection></Target>",
       kQuarterTurnZ, {0, 50, 0}},
      {"missing axes take the defaults",
       "<Origin><Position>0 0 0</Position></Origin><Target><Position>1 2 3</Position></Target>", kIdentity, {1, 2, 3}},
      {"a reference direction along the axis is replaced",
       "<Origin><Position>0 0 0</Position><Axis>0 0 1</Axis><RefDirection>0 0 5</RefDirection></Origin>"
       "<Target><Position>0 0 0</Position><Axis>0 0 1</Axis><RefDirection>0 0 1</RefDirection></Target>",
       kIdentity, {0, 0, 0}},
      {"an unnormalised, skewed frame is made orthonormal",
       "<Origin><Position>0 0 0</Position><Axis>0 0 2</Axis><RefDirection>3 0 1</RefDirection></Origin>"
       "<Target><Position>0 0 0</Position><Axis>0 0 1</Axis><RefDirection>0 4 0</RefDirection></Target>",
       kQuarterTurnZ, {0, 0, 0}},
      {"a translation of two numbers is zero", "", kQuarterTurnZ, {0, 0, 0}},
  };
  // Kept aside because Assembly overwrites asm.stpx; from the second row on, the original frames
  // would no longer be there to replace.
  const fs::path pristine = _dir / "pristine.stpx";
  fs::copy_file(_dir / "asm.stpx", pristine);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::copy_file(pristine, _dir / "asm.stpx", fs::copy_options::overwrite_existing);
    // Empty frames mark the row that edits the direct form. Its matrix stays the quarter turn and
    // only the incomplete translation falls back to zero.
    const bool direct = row.frames.empty();
    KOVIExchangeInputDocument_var document =
        Open(direct ? Assembly({{"<TranslationVector>10 0 0</TranslationVector>", "<TranslationVector>10 0</TranslationVector>"}})
                    : Assembly({{original, row.frames}}));
    KOVListValKOVIExchangeProduct_var roots = Roots(document);
    ASSERT_EQ(roots.Size(), 1);
    // The edited occurrence differs: the direct form belongs to instance 1, the Origin and Target
    // frames to instance 2.
    Placement p = PlacementOf(Instances(roots[1])[direct ? 1 : 2]);
    // Normalising a direction of length zero would give NaN or infinity. Checking this separately
    // tells such a failure apart from a merely wrong direction.
    for (double v : p.m) EXPECT_TRUE(std::isfinite(v));
    ExpectPlacement(p, row.matrix, row.translation);
  }
}

// Object identity matters here, so the raw pointers are compared: equal names alone would not show
// that a node is turned into a product only once.
TEST_F(XmlProductsTest, OneNodeGivesOneProductAndItsPlacementOnce) {
  KOVIExchangeInputDocument_var document = Open(Assembly());
  KOVListValKOVIExchangeProduct_var first = Roots(document), second = Roots(document);
  ASSERT_EQ(first.Size(), 1);
  // Both root lists come from separate calls and still hold the same object.
  EXPECT_EQ(first[1].get(), second[1].get());
  KOVListValKOVIExchangeProductInstance_var top = Instances(first[1]);
  // Both plates are one product; asking twice gives the same instances.
  EXPECT_EQ(Child(top[1]).get(), Child(top[2]).get());
  EXPECT_EQ(Instances(first[1])[1].get(), top[1].get());

  // Without a node there is nothing to share, so each call has to give a product of its own. The
  // pointers are raw, which is why both are released by hand below.
  auto* a = KOVStepXMLProduct::GetOrCreateXMLProduct(nullptr);
  auto* b = KOVStepXMLProduct::GetOrCreateXMLProduct(nullptr);
  EXPECT_NE(a, b);
  a->Release();
  b->Release();
}

// The option value is compared with its letter case: "true" behaves as if the option were unset,
// and only "True" returns the roots one by one.
TEST_F(XmlProductsTest, SeveralRootsGatherUnderOneAssemblyUnlessMultiRootIsTrue) {
  // Dropping this occurrence leaves the sub assembly in the file but placed by nobody, so it
  // becomes a second root beside the top assembly.
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"<Occurrence uid=\"occ_sub_1\" xsi:type=\"n0:SingleOccurrence\"><Id id=\"SUB-01.1\"/></Occurrence>", ""}};
  struct Row {
    const char* option;
    std::vector<std::string> roots;
  } rows[] = {
      {nullptr, {"Assy_Root"}},
      {"true", {"Assy_Root"}},
      {"True", {"Top assembly", "Sub assembly"}},
  };
  const fs::path path = Assembly(edits);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option ? row.option : "(unset)");
    // Without this the option of the previous row would survive into the next one. The order is
    // reset, then set the option, then open.
    Reset();
    if (row.option) KOVStepOptionsFromVURN::CreateInstance()->SetVURNConversionOptionForStep("MultiRoot", row.option);
    KOVIExchangeInputDocument_var document = Open(path);
    KOVListValKOVIExchangeProduct_var roots = Roots(document);
    std::vector<std::string> names;
    for (const auto& root : roots) names.push_back(Name(root));
    EXPECT_EQ(names, row.roots);
    // The rest checks the gathering assembly, which exists only when the roots are not handed out
    // separately.
    if (names[0] != "Assy_Root") continue;
    KOVUnicodeString name, version, productName, description, externalName;
    KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceNotKnown;
    // The description is the mark of the made-up product, and Name does not return it.
    roots[1]->GetProductAttributes(name, version, productName, description, externalName, source);
    EXPECT_EQ(description.str(), "Fake Product");
    KOVListValKOVIExchangeProductInstance_var instances = Instances(roots[1]);
    ASSERT_EQ(instances.Size(), 2);
    EXPECT_EQ(Name(Child(instances[1])), "Top assembly");
    EXPECT_EQ(Name(Child(instances[2])), "Sub assembly");
    // Being gathered must not move a root, so its instance carries the identity with no
    // translation.
    ExpectPlacement(PlacementOf(instances[2]), kIdentity, {0, 0, 0});
    // Starts at -1 so that a call which leaves the count alone is not mistaken for one that
    // answers 0.
    int count = -1;
    KOVIExchangeProductWithExtension_var extensions(roots[1]);
    ASSERT_TRUE(extensions);
    EXPECT_EQ(extensions->GetNbExtensions(count), S_OK);
    EXPECT_EQ(count, 0);
  }
}

// Checks the lifetime rule that a caller may drop the document and go on using a product taken
// from it, down through levels that were not yet visited.
TEST_F(XmlProductsTest, ProductOutlivesItsDocument) {
  KOVIExchangeProduct_var root;
  {
    KOVIExchangeInputDocument_var document = Open(Assembly());
    // The assignment takes the only reference that leaves the block; the document variable and the
    // list of roots are both gone at the closing brace.
    root = Roots(document)[1];
  }
  // The tree stays while the product lives, and what it makes afterwards does not hold the tree.
  EXPECT_EQ(Name(root), "Top assembly");
  // The instances are asked for only now, after the document variable is gone, so they have to be
  // made from a tree that the root itself keeps alive.
  KOVListValKOVIExchangeProductInstance_var top = Instances(root);
  ASSERT_EQ(top.Size(), 3);
  ExpectPlacement(PlacementOf(top[3]), kIdentity, {0, 0, 100});
  EXPECT_EQ(Instances(Child(top[3])).Size(), 1);
}

// Follows references into a Part 21 file and into another XML file, and checks that a reference
// leading back to the open assembly ends there.
TEST_F(XmlProductsTest, ReferencedFilesOpenAsNestedDocuments) {
  KOVIExchangeInputDocument_var document = Open(Assembly());
  KOVListValKOVIExchangeProductInstance_var top = Instances(Roots(document)[1]);

  // The plate's Part 21 file.
  KOVIExchangeProduct_var plate = Child(top[1]);
  KOVUnicodeString path;
  EXPECT_EQ(plate->GetFilePath(path), S_OK);
  EXPECT_EQ(fs::path(path.str()), _dir / "plate.stp");
  // Two variables for two calls: the second GetDocument has to return the document already opened
  // and not a new one.
  KOVIExchangeInputDocument_var plateDocument, again;
  EXPECT_EQ(plate->GetDocument(plateDocument), S_OK);
  ASSERT_TRUE(plateDocument);
  EXPECT_EQ(plate->GetDocument(again), S_OK);
  EXPECT_EQ(again.get(), plateDocument.get());
  // A nested document answers the same interface as the outer one, so Roots works on it unchanged.
  KOVListValKOVIExchangeProduct_var plateRoots = Roots(plateDocument);
  ASSERT_EQ(plateRoots.Size(), 1);
  EXPECT_EQ(Name(plateRoots[1]), "Bracket");

  // The bolt's nested XML file, whose own part refers back to the assembly: that one is not opened again.
  KOVIExchangeProduct_var bolt = Child(Instances(Child(top[3]))[1]);
  KOVIExchangeInputDocument_var boltDocument;
  EXPECT_EQ(bolt->GetDocument(boltDocument), S_OK);
  ASSERT_TRUE(boltDocument);
  KOVListValKOVIExchangeProduct_var boltRoots = Roots(boltDocument);
  ASSERT_EQ(boltRoots.Size(), 1);
  EXPECT_EQ(Name(boltRoots[1]), "Bolt M6");
  EXPECT_EQ(boltRoots[1]->GetFilePath(path), S_OK);
  // Paths compare by their text, so steps through "." or ".." have to be folded before the two can
  // be equal.
  EXPECT_EQ(fs::path(path.str()).lexically_normal(), _dir / "asm.stpx");
  KOVIExchangeInputDocument_var back;
  // The reference back is not an error: the call succeeds and leaves the variable empty. Callers
  // have to test the document as well as the result code.
  EXPECT_EQ(boltRoots[1]->GetDocument(back), S_OK);
  EXPECT_FALSE(back);

  KOVListValKOVIExchangeInputDocument_var documents;
  KOVIExchangeProductDocuments_var byProduct(bolt);
  ASSERT_TRUE(byProduct);
  EXPECT_EQ(byProduct->GetDocuments(documents), S_OK);
  ASSERT_EQ(documents.Size(), 1);
  // GetDocuments lists an object of its own for the assignment; it is not the one that GetDocument
  // returned.
  EXPECT_NE(documents[1].get(), boltDocument.get());
}

// Separates two answers that can differ: what GetFilePath says about the name, and whether
// GetDocument has something to hand out.
TEST_F(XmlProductsTest, GeometryFileNamesAndSafety) {
  struct Row {
    const char* name;  // the plate's file, created in the folder unless empty
    const char* created;
    HRESULT pathResult;
    bool opened;
  } rows[] = {
      {"plate.STP", "plate.STP", S_OK, true},        // the extension matches in any letter case
      {"plate.step", "plate.step", S_OK, true},      // ".step" opens like ".stp"
      {"plate.stp", "plate.stpZ", S_OK, true},       // the compressed form of a missing file is chosen
      {"missing.stp", nullptr, S_FALSE, false},      // missing: the product arrives without geometry
      {"plate.xyz", "plate.xyz", E_FAIL, false},     // an unknown kind is not opened
      {"fifo.stp", "fifo", S_FALSE, false},          // a FIFO is no file
  };
  // Both texts are read before the loop, because the loop deletes plate.stp and rewrites the
  // assembly for every row.
  const std::string pristine = ReadAll(_dir / "asm.stpx");
  const std::string part21 = ReadAll(_dir / "plate.stp");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    // The original must be gone, or the missing file would not be missing and the compressed form
    // would never be looked for.
    fs::remove(_dir / "plate.stp");
    WriteAll(_dir / "asm.stpx", pristine);
    Assembly({{"<Id id=\"plate.stp\"/>", std::string("<Id id=\"") + row.name + "\"/>"}});
    // "fifo" is only a marker in the table. The pipe is created under the name that the assembly
    // refers to, so the lookup does find an entry there.
    if (row.created && std::string(row.created) == "fifo") {
      // Opening a FIFO for reading blocks until a writer appears, so an importer that tried to
      // read it would hang the test.
      ASSERT_EQ(mkfifo((_dir / row.name).c_str(), 0600), 0);
    } else if (row.created) {
      // Every regular file gets the same plain Part 21 text, the one ending in ".stpZ" included,
      // so that row tests how the name is chosen and not decompression.
      WriteAll(_dir / row.created, part21);
    }
    KOVIExchangeInputDocument_var document = Open(_dir / "asm.stpx");
    KOVIExchangeProduct_var plate = Child(Instances(Roots(document)[1])[1]);
    // Whatever happens to its geometry file, the product itself is still delivered with its name.
    EXPECT_EQ(Name(plate), "Plate");
    KOVUnicodeString path;
    EXPECT_EQ(plate->GetFilePath(path), row.pathResult);
    KOVIExchangeInputDocument_var geometry;
    // The call succeeds in every row; only the variable tells whether a document was opened.
    EXPECT_EQ(plate->GetDocument(geometry), S_OK);
    EXPECT_EQ(static_cast<bool>(geometry), row.opened);
    std::error_code ec;
    // Clears the row's file so that it cannot serve as a match for the next name. The marker row
    // has to be removed under its real name, and a failed removal is ignored.
    if (row.created) fs::remove(_dir / (std::string(row.created) == "fifo" ? row.name : row.created), ec);
  }
}

// Two file items point at one absent path, and the whole message list is compared, so a second
// warning or an unrelated one fails the test.
TEST_F(XmlProductsTest, AMissingReferencedFileIsOneWarningNamingIt) {
  fs::remove(_dir / "plate.stp");
  // A second item names the same missing file.
  const fs::path path = Assembly({{"</DataContainer>",
                                   "<File uid=\"f_again\" xsi:type=\"n0:DigitalFile\"><ExternalItem uid=\"ei_again\">"
                                   "<Id id=\"plate.stp\"/><Source><CharacterString>.</CharacterString></Source>"
                                   "</ExternalItem></File></DataContainer>"}});
  // The parse helper is used because it exposes the reader's messages; the document is opened
  // separately below to look at the products.
  xmltest::Parsed parsed = xmltest::ParseFile(path.string());
  std::vector<std::string> messages;
  for (const auto& m : parsed.reader->GetMessages())
    messages.push_back(std::to_string(static_cast<int>(m.severity)) + " " + m.text.str());
  EXPECT_EQ(messages, std::vector<std::string>{"1 WARNING! external file not accessible: " +
                                               (_dir / "plate.stp").lexically_normal().string()});

  KOVIExchangeInputDocument_var document = Open(path);
  KOVIExchangeProduct_var plate = Child(Instances(Roots(document)[1])[1]);
  EXPECT_EQ(Name(plate), "Plate");
  KOVUnicodeString file;
  EXPECT_EQ(plate->GetFilePath(file), S_FALSE);
  // The path is filled in even though the result is S_FALSE, so a caller can still say which file
  // is absent.
  EXPECT_EQ(fs::path(file.str()), _dir / "plate.stp");
  KOVIExchangeInputDocument_var geometry;
  EXPECT_EQ(plate->GetDocument(geometry), S_OK);
  EXPECT_FALSE(geometry);
}

// The shape import reads its tables from one current file, so handing out a document that is
// already open must also switch that file back. Otherwise the plate's shapes would be looked up in
// the bolt's tables.
TEST_F(XmlProductsTest, HandingOutAPart21DocumentAgainMakesItsFileCurrent) {
  // The bolt's geometry becomes a second Part 21 file.
  fs::copy_file(_dir / "plate.stp", _dir / "geometry" / "bolt.stp");
  // The bolt's reference is turned from its XML file to the Part 21 copy, so both parts lead to
  // files that have such tables.
  KOVIExchangeInputDocument_var document = Open(Assembly({{"<Id id=\"bolt.stpx\"/>", "<Id id=\"bolt.stp\"/>"}}));
  KOVListValKOVIExchangeProductInstance_var top = Instances(Roots(document)[1]);
  KOVIExchangeProduct_var plate = Child(top[1]);
  KOVIExchangeProduct_var bolt = Child(Instances(Child(top[3]))[1]);
  // Gives null when the document is not a Part 21 one, and the assertion on both links below
  // catches that.
  auto linkOf = [](const KOVIExchangeInputDocument_var& held) {
    auto* part21 = dynamic_cast<KOVStepInputDocument*>(held.get());
    return part21 ? part21->GetSdaiLink() : nullptr;
  };
  KOVIExchangeInputDocument_var plateDocument, boltDocument, again;
  ASSERT_EQ(plate->GetDocument(plateDocument), S_OK);
  ASSERT_EQ(bolt->GetDocument(boltDocument), S_OK);
  // What GetDocument returns is a wrapper for the referenced file; the Part 21 document with the
  // link is held inside it.
  auto* plateNested = dynamic_cast<KOVStepXMLDocument*>(plateDocument.get());
  auto* boltNested = dynamic_cast<KOVStepXMLDocument*>(boltDocument.get());
  ASSERT_TRUE(plateNested && boltNested);
  KOVStepSdaiLink* plateLink = linkOf(plateNested->GetNestedDocument());
  KOVStepSdaiLink* boltLink = linkOf(boltNested->GetNestedDocument());
  ASSERT_TRUE(plateLink && boltLink);
  ASSERT_NE(plateLink, boltLink);
  // The current file is the one whose tables the shape import reads: the bolt's, opened last.
  KOVStepImpFileManagers* boltTables = KOVStepImpFileManagers::Current();
  ASSERT_NE(boltTables, nullptr);
  // This call opens nothing new, as the equal pointers show, yet the current tables change. Bolt
  // and plate are then asked for once more to show that the switch works in both directions and
  // returns to the same tables.
  EXPECT_EQ(plate->GetDocument(again), S_OK);
  EXPECT_EQ(again.get(), plateDocument.get());
  KOVStepImpFileManagers* plateTables = KOVStepImpFileManagers::Current();
  ASSERT_NE(plateTables, nullptr);
  EXPECT_NE(plateTables, boltTables);
  EXPECT_EQ(bolt->GetDocument(again), S_OK);
  EXPECT_EQ(KOVStepImpFileManagers::Current(), boltTables);
  EXPECT_EQ(plate->GetDocument(again), S_OK);
  EXPECT_EQ(KOVStepImpFileManagers::Current(), plateTables);
  KOVVar<KOVStepXMLDocument> unopened;
  unopened.Attach(new KOVStepXMLDocument());
  EXPECT_EQ(unopened->SetAsCurrentLink(), E_FAIL);  // no path
}

// Sharing follows the identity of the file, not the spelling of its name and not its contents: a
// hard link counts as the same file, a copy with equal bytes does not.
TEST_F(XmlProductsTest, ManyDocumentsNamingOneFileOpenItOnce) {
  // Parts one to six name the plate's file, spelled three ways (one a hard link); part seven names a copy of it.
  fs::create_hard_link(_dir / "plate.stp", _dir / "linked.stp");
  fs::copy_file(_dir / "plate.stp", _dir / "copy.stp");
  const std::vector<std::string> names = {"plate.stp",   "./plate.stp", "linked.stp", "plate.stp",
                                          "./plate.stp", "linked.stp",  "copy.stp"};
  std::string text = ReadAll(_dir / "asm.stpx");
  // The text from the first part up to the closing tag is cut out and replaced, which keeps the
  // header and the units of the fixture.
  const size_t body = text.find("<Part uid=\"p_asm\">");
  const size_t end = text.find("</DataContainer>");
  ASSERT_NE(body, std::string::npos);
  std::string written;
  // Each round writes one complete chain: part view to document version dv, its definition dd,
  // file f and external item with the name. The running number keeps the identifiers apart, so
  // each part has a document of its own and only the file can be shared.
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string n = std::to_string(i);
    written +=
        "<Part uid=\"p" + n + "\"><Id id=\"P" + n + "\"/><Versions><PartVersion uid=\"pv" + n +
        "\"><Id id=\"1\"/><Views><PartView uid=\"pvw" + n + "\"><AssignedDocument uidRef=\"dv" + n +
        "\"/></PartView></Views></PartVersion></Versions></Part>\n<Document uid=\"d" + n + "\"><Id id=\"g" + n +
        "\"/><DocumentTypes><ClassString>geometry</ClassString></DocumentTypes><Versions><DocumentVersion uid=\"dv" +
        n + "\"><Id id=\"1\"/><Views><DocumentDefinition uid=\"dd" + n +
        "\" xsi:type=\"n0:DigitalDocumentDefinition\"><Files><DigitalFile uidRef=\"f" + n +
        "\"/></Files></DocumentDefinition></Views></DocumentVersion></Versions></Document>\n<File uid=\"f" + n +
        "\" xsi:type=\"n0:DigitalFile\"><ExternalItem uid=\"e" + n + "\"><Id id=\"" + names[i] +
        "\"/><Source><CharacterString>.</CharacterString></Source></ExternalItem></File>\n";
  }
  text.replace(body, end - body, written);
  WriteAll(_dir / "many.stpx", text);
  KOVIExchangeInputDocument_var document = Open(_dir / "many.stpx");
  // No part places another, so all seven are roots. With MultiRoot unset they are gathered under
  // one assembly, and its instances list them in file order.
  KOVListValKOVIExchangeProductInstance_var parts = Instances(Roots(document)[1]);
  ASSERT_EQ(parts.Size(), static_cast<int>(names.size()));
  // Raw pointers are enough for comparing. The outer document and the list of parts stay in scope
  // until the end of the test.
  std::vector<KOVIExchangeInputDocument*> opened, listed;
  std::vector<KOVStepImpFileManagers*> tables;
  for (int i = 1; i <= parts.Size(); ++i) {
    SCOPED_TRACE(names[static_cast<size_t>(i - 1)]);
    KOVIExchangeProduct_var part = Child(parts[i]);
    KOVIExchangeInputDocument_var geometry;
    ASSERT_EQ(part->GetDocument(geometry), S_OK);
    auto* held = dynamic_cast<KOVStepXMLDocument*>(geometry.get());
    ASSERT_TRUE(held && held->GetNestedDocument());
    // The wrappers belong to the separate documents, so the comparison has to use what they hold.
    opened.push_back(held->GetNestedDocument().get());
    // Handed out again or for the first time, the shared file becomes the current one.
    tables.push_back(KOVStepImpFileManagers::Current());
    KOVListValKOVIExchangeInputDocument_var documents;
    ASSERT_EQ(KOVIExchangeProductDocuments_var(part)->GetDocuments(documents), S_OK);
    ASSERT_EQ(documents.Size(), 1);
    // The list from GetDocuments has wrappers of its own; the opened document inside must
    // nevertheless be the shared one.
    listed.push_back(dynamic_cast<KOVStepXMLDocument*>(documents[1].get())->GetNestedDocument().get());
  }
  // Compares entries 1 to 5 with entry 0. The last one, the copy, is left out here and has to
  // differ below.
  for (size_t i = 1; i + 1 < names.size(); ++i) {
    EXPECT_EQ(opened[i], opened[0]) << i;
    EXPECT_EQ(tables[i], tables[0]) << i;
  }
  EXPECT_NE(opened.back(), opened[0]);
  EXPECT_NE(tables.back(), tables[0]);
  EXPECT_EQ(listed, opened);
  // Shows that the shared document is still usable after being handed out repeatedly.
  EXPECT_EQ(Name(Roots(opened[0])[1]), "Bracket");
}

// The kind of the document decides, compared without regard to letter case, and a kind that is not
// known counts as no geometry.
TEST_F(XmlProductsTest, OnlyGeometryDocumentsAreOpened) {
  struct Row {
    const char* kind;
    bool opened;
  } rows[] = {
      {"geometry", true}, {"primary geometry", true}, {"SECONDARY GEOMETRY", true}, {"drawing", false},
      {"manual", false},  {"NC data", false},         {"a kind of its own", false},
  };
  const std::string pristine = ReadAll(_dir / "asm.stpx");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    Reset();
    WriteAll(_dir / "asm.stpx", pristine);
    // The search string runs on to dv_plate because other documents may declare the same kind, and
    // Replace takes the first match. The anchor ties the edit to the plate's document.
    const fs::path path =
        Assembly({{"<DocumentTypes><ClassString>geometry</ClassString></DocumentTypes>\n      <Versions>\n"
                   "        <DocumentVersion uid=\"dv_plate\">",
                   std::string("<DocumentTypes><ClassString>") + row.kind +
                       "</ClassString></DocumentTypes><Versions><DocumentVersion uid=\"dv_plate\">"}});
    KOVIExchangeInputDocument_var document = Open(path);
    KOVIExchangeProduct_var plate = Child(Instances(Roots(document)[1])[1]);
    KOVIExchangeInputDocument_var geometry;
    // A document that is not opened because of its kind is no failure: the result is S_OK and the
    // variable stays empty.
    EXPECT_EQ(plate->GetDocument(geometry), S_OK);
    EXPECT_EQ(static_cast<bool>(geometry), row.opened);
    // The document of each assignment is still listed; one that is not geometry answers as unopened.
    KOVListValKOVIExchangeInputDocument_var documents;
    ASSERT_EQ(KOVIExchangeProductDocuments_var(plate)->GetDocuments(documents), S_OK);
    ASSERT_EQ(documents.Size(), 1);
    KOVIExchangeRepresentation_var rep;
    EXPECT_EQ(documents[1]->GetRepresentation("ProductStructureRepresentation", rep), row.opened ? S_OK : E_UNEXPECTED);
  }
}

// With STP_to_PDM_Mode on, the question whether a file has exact or tessellated shapes is answered
// from what the XML file declares, without reading the geometry.
TEST_F(XmlProductsTest, PdmModeAnswersFromTheDeclaredGeometryKinds) {
  // Builds the start tag of the plate's file again with the declared kinds directly behind it. An
  // empty list still writes the GeometryTypes element, so that row tests an element without
  // content.
  auto withKinds = [](const std::vector<std::string>& kinds) {
    std::string content;
    for (const std::string& kind : kinds)
      content += "<Classification><Class><ClassString>" + kind + "</ClassString></Class></Classification>";
    return "<File uid=\"f_plate\" xsi:type=\"n0:DigitalFile\"><FileContent><GeometryTypes>" + content +
           "</GeometryTypes></FileContent>";
  };
  // S_FALSE means that the kind is declared but no representation is handed over; E_FAIL means
  // that it is not declared. Kinds other than exact and tessellated geometry do not change either
  // answer.
  struct Row {
    const char* name;
    std::vector<std::string> kinds;
    HRESULT exact, tessellated;
  } rows[] = {
      {"exact", {"exact geometry"}, S_FALSE, E_FAIL},
      {"both, and others", {"solid geometry", "tessellated geometry", "exact geometry"}, S_FALSE, S_FALSE},
      {"only other kinds", {"wireframe geometry", "2D drawing"}, E_FAIL, E_FAIL},
      {"none declared", {}, E_FAIL, E_FAIL},
  };
  const std::string pristine = ReadAll(_dir / "asm.stpx");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    WriteAll(_dir / "asm.stpx", pristine);
    const fs::path path = Assembly({{"<File uid=\"f_plate\" xsi:type=\"n0:DigitalFile\">", withKinds(row.kinds)}});
    KOVStepOptionsFromVURN::CreateInstance();
    // Must be set after Reset, which deletes the options, and before Open.
    KOVStepOptionsFromVURN::GetInstance()->SetVURNConversionOptionForStep("STP_to_PDM_Mode", "True");
    KOVIExchangeInputDocument_var document = Open(path);
    KOVListValKOVIExchangeProductInstance_var top = Instances(Roots(document)[1]);
    KOVIExchangeProduct_var plate = Child(top[1]);
    // The Part 21 file is not opened, so the product keeps no document.
    KOVIExchangeInputDocument_var geometry;
    EXPECT_EQ(plate->GetDocument(geometry), S_OK);
    EXPECT_FALSE(geometry);
    KOVListValKOVIExchangeInputDocument_var documents;
    ASSERT_EQ(KOVIExchangeProductDocuments_var(plate)->GetDocuments(documents), S_OK);
    ASSERT_EQ(documents.Size(), 1);
    KOVIExchangeRepresentation_var rep;
    EXPECT_EQ(documents[1]->GetRepresentation("BoundaryRepresentation", rep), row.exact);
    // Even a positive answer leaves the representation empty, so a caller must not take S_FALSE
    // for an object it can use.
    EXPECT_FALSE(rep);
    EXPECT_EQ(documents[1]->GetRepresentation("TessellatedRepresentation", rep), row.tessellated);
    EXPECT_FALSE(rep);
    // The product structure is refused in each row, whatever kinds are declared.
    EXPECT_EQ(documents[1]->GetRepresentation("ProductStructureRepresentation", rep), E_FAIL);
    // A nested XML file is still opened.
    KOVIExchangeInputDocument_var bolt;
    EXPECT_EQ(Child(Instances(Child(top[3]))[1])->GetDocument(bolt), S_OK);
    EXPECT_TRUE(bolt);
  }
}

// The groups are numbered from 1 in the order of their names, not in file order, and a group
// without an Id is left out.
TEST_F(XmlProductsTest, ExtensionsAreTheNamedPropertyGroupsOfThePartView) {
  const std::string pv = "<PropertyValue uid=\"%U\" xsi:type=\"n0:StringValue\"><Name><CharacterString>%N</CharacterString>"
                         "</Name><ValueComponent>%V</ValueComponent></PropertyValue>";
  // Works on a fresh copy of the template and fills the three marks from left to right. A value
  // that itself contains a later mark would be filled in its place, so the arguments have to be
  // free of them.
  auto value = [&](const std::string& uid, const std::string& name, const std::string& v) {
    std::string out = pv;
    out.replace(out.find("%U"), 2, uid);
    out.replace(out.find("%N"), 2, name);
    out.replace(out.find("%V"), 2, v);
    return out;
  };
  // B is written before A on purpose, so file order and name order give different answers. The
  // third group has no Id and must not raise the count above 2.
  const std::string groups =
      "<PropertyValueAssignment uid=\"pa_b\"><Id id=\"B\"/><AssignedPropertyValues>" + value("v1", "mass", "2") +
      "</AssignedPropertyValues></PropertyValueAssignment>"
      "<PropertyValueAssignment uid=\"pa_a\"><Id id=\"A\"/><AssignedPropertyValues>" + value("v2", "colour", "red") +
      value("v3", "finish", "matt") + "</AssignedPropertyValues></PropertyValueAssignment>"
      "<PropertyValueAssignment uid=\"pa_none\"><AssignedPropertyValues>" + value("v4", "loose", "1") +
      "</AssignedPropertyValues></PropertyValueAssignment>";
  // The groups go in right behind the plate's assigned document, which puts them into its part
  // view.
  KOVIExchangeInputDocument_var document =
      Open(Assembly({{"<AssignedDocument uidRef=\"dv_plate\"/>", "<AssignedDocument uidRef=\"dv_plate\"/>" + groups}}));
  KOVIExchangeProductWithExtension_var plate(Child(Instances(Roots(document)[1])[1]));
  ASSERT_TRUE(plate);
  KOVUnicodeString name;
  KOVIExchangeUserProperties_var list;
  // Index 0 is refused for the name and the content alike, and 3 is one past the last of two
  // groups.
  EXPECT_EQ(plate->GetExtensionName(0, name), E_INVALIDARG);
  EXPECT_EQ(plate->GetExtension(0, list), E_INVALIDARG);
  int count = 0;
  EXPECT_EQ(plate->GetNbExtensions(count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(plate->GetExtensionName(1, name), S_OK);
  EXPECT_EQ(name.str(), "A");
  EXPECT_EQ(plate->GetExtensionName(2, name), S_OK);
  EXPECT_EQ(name.str(), "B");
  EXPECT_EQ(plate->GetExtensionName(3, name), E_INVALIDARG);
  // Number 1 is group A, the one with two values, which shows that GetExtension uses the same
  // order as GetExtensionName.
  ASSERT_EQ(plate->GetExtension(1, list), S_OK);
  ASSERT_TRUE(list);
  KOVListValKOVUnicodeString names, values, types, withUnit, units;
  EXPECT_EQ(list->GetUserProperties(names, values, types, withUnit, units), S_OK);
  ASSERT_EQ(names.Size(), 2);
  // Names and values are parallel lists. Joined into one string, a mismatch in any of them shows
  // the whole content at once.
  EXPECT_EQ(names[1].str() + "=" + values[1].str() + "," + names[2].str() + "=" + values[2].str(),
            "colour=red,finish=matt");
}

namespace {

// Every instance below a root as "parent/child" names (lower case, blanks as dashes) with its placement.
void Walk(const KOVIExchangeProduct_var& product, const std::string& path, std::multimap<std::string, Placement>& out,
          int depth) {
  // A tree that contained itself would recurse without end; this stops it at a depth no test file
  // is expected to reach. The assertion ends only the current call, while the failure stays
  // recorded.
  ASSERT_LT(depth, 16);
  KOVListValKOVIExchangeProductInstance_var list;
  product->GetInstanceList(list);
  for (const auto& instance : list) {
    KOVIExchangeProduct_var child = Child(instance);
    ASSERT_TRUE(child);
    KOVUnicodeString name, version, productName, description, externalName;
    KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceNotKnown;
    child->GetProductAttributes(name, version, productName, description, externalName, source);
    std::string key = name.str();
    // Two files of one assembly may spell names differently, so "Sub assembly" becomes
    // "sub-assembly" before keys are compared. The parameter is unsigned because tolower is
    // undefined for negative values, which bytes beyond ASCII can be.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return c == ' ' ? '-' : std::tolower(c); });
    Placement p;
    instance->GetPlacement(p.m, p.t);
    // A multimap is needed because a part placed several times below one parent gives the same key
    // each time, with different placements.
    out.emplace(path + "/" + key, p);
    // A shared product is walked again for each of its instances, so the result counts occurrences
    // in the expanded tree and not distinct products.
    Walk(child, path + "/" + key, out, depth + 1);
  }
}

}  // namespace

// Reads the same assembly through both importers and compares the expanded trees, with the Part 21
// result as the reference for names, structure and placements.
TEST_F(XmlProductsTest, CorpusAssemblyMatchesItsPart21Twin) {
  const fs::path shared(RAVELIN_SHARED_DIR);
  const fs::path xml = shared / "corpus" / "xml" / "as1-ec-214-ap242.xml";
  const fs::path step = shared / "corpus" / "step" / "caxif" / "as1-oc-214.stp";
  // The corpus is optional, so without it the test is reported as skipped and not as failed.
  if (!fs::is_regular_file(xml) || !fs::is_regular_file(step)) GTEST_SKIP() << "corpus not present";
  fs::copy_file(xml, _dir / "as1.stpx");
  KOVIExchangeInputDocument_var xmlDocument = Open(_dir / "as1.stpx");
  KOVIExchangeInputDocument_var stepDocument;
  ASSERT_EQ(KOVInstantiateComponent("Input_stp", KOVIExchangeInputDocument::ClassIID(), stepDocument.Out()), S_OK);
  ASSERT_TRUE(SUCCEEDED(stepDocument->Initialize(step.string())));
  KOVListValKOVIExchangeProduct_var xmlRoots = Roots(xmlDocument), stepRoots = Roots(stepDocument);
  ASSERT_EQ(xmlRoots.Size(), 1);
  ASSERT_EQ(stepRoots.Size(), 1);
  std::multimap<std::string, Placement> fromXml, fromStep;
  Walk(xmlRoots[1], "", fromXml, 0);
  Walk(stepRoots[1], "", fromStep, 0);
  // The fixed number guards against both importers losing the same branch, which a mere comparison
  // of sizes would not notice.
  ASSERT_EQ(fromXml.size(), 27u);
  ASSERT_EQ(fromXml.size(), fromStep.size());
  // Instances of one parent and child are matched by placement, in any order.
  for (auto it = fromStep.begin(); it != fromStep.end(); it = fromStep.upper_bound(it->first)) {
    SCOPED_TRACE(it->first);
    // The outer loop jumps with upper_bound, so each key is handled once together with all its
    // placements.
    auto xmlRange = fromXml.equal_range(it->first);
    auto stepRange = fromStep.equal_range(it->first);
    // Equal counts for every Part 21 key, with the equal totals above, also rule out a key that
    // only the XML tree has.
    ASSERT_EQ(std::distance(xmlRange.first, xmlRange.second), std::distance(stepRange.first, stepRange.second));
    for (auto s = stepRange.first; s != stepRange.second; ++s) {
      bool found = false;
      for (auto x = xmlRange.first; x != xmlRange.second && !found; ++x) {
        // All twelve numbers have to agree. The margin is wider than in ExpectPlacement because
        // the two files write their numbers independently.
        bool same = true;
        for (int i = 0; i < 9; ++i) same = same && std::fabs(x->second.m[i] - s->second.m[i]) < 1e-6;
        for (int i = 0; i < 3; ++i) same = same && std::fabs(x->second.t[i] - s->second.t[i]) < 1e-6;
        found = same;
      }
      EXPECT_TRUE(found) << "translation " << s->second.t[0] << " " << s->second.t[1] << " " << s->second.t[2];
    }
  }
}

// A broad check on real files: each has to give at least one named root and a tree that Walk can
// finish, with finite translations.
TEST_F(XmlProductsTest, CorpusFilesGiveProductTrees) {
  const fs::path folder = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "xml";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "corpus not present";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    Reset();
    const fs::path copy = _dir / (entry.path().stem().string() + ".stpx");
    // Overwriting is allowed because a corpus file could bear the name of a fixture already in the
    // folder.
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    KOVIExchangeInputDocument_var document = Open(copy);
    KOVListValKOVIExchangeProduct_var roots = Roots(document);
    ASSERT_GE(roots.Size(), 1);
    std::multimap<std::string, Placement> instances;
    for (const auto& root : roots) {
      EXPECT_FALSE(Name(root).empty());
      // All roots of a file collect into one map, each starting from an empty path at depth 0.
      Walk(root, "", instances, 0);
    }
    for (const auto& [key, p] : instances)
      for (double v : p.t) EXPECT_TRUE(std::isfinite(v)) << key;
    ++files;
  }
  // Keeps the test from passing on an empty folder. A change in the number of XML files in the
  // corpus has to be followed here.
  EXPECT_EQ(files, 5);
}
