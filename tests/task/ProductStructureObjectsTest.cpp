// The product-structure exchange objects on the sample assembly: representation, products and instances.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KOVComponentRegistry.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVStepInputDocument.h"
#include "KOVStepProduct.h"
#include "KOVStepProductInstance.h"
#include "KOVStepRepresentation.h"
#include "KOVStepTools.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Every test starts from the objects SetUp obtains in turn: the document gives the representation,
// that gives its single root product, and the root gives four instances. A failed ASSERT in SetUp
// skips the test body but still runs TearDown, so TearDown has to cope with members that were
// never filled.
class ProductStructure : public ::testing::Test {
 protected:
  void SetUp() override {
    // The document is created by this name further down, so the registration has to come before
    // KOVInstantiateComponent.
    KOVComponentRegistry::Instance().Register(
        "Input_stp", [] { return static_cast<KOVIExchangeInputDocument*>(new KOVStepInputDocument()); }, {"stp", "step"});
    KOVStepTools::InitFlags(0);
    _dir = MakeTempDir("ravelin-structure");
    ASSERT_FALSE(_dir.empty());
    // The sample with the second pin's occurrence left without identifier and name.
    std::ifstream in(RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp");
    // The whole file is read into one string so that a single occurrence record can be changed
    // before the importer sees it.
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string named = "NEXT_ASSEMBLY_USAGE_OCCURRENCE('PIN.2','Pin right',";
    // Checked before the replacement, because std::string::replace with npos as its position
    // throws std::out_of_range instead of giving a readable failure.
    ASSERT_NE(s.find(named), std::string::npos);
    s.replace(s.find(named), named.size(), "NEXT_ASSEMBLY_USAGE_OCCURRENCE('','',");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Initialize opens it.
    std::ofstream(_dir / "bracket.stp") << s;

    ASSERT_EQ(KOVInstantiateComponent("Input_stp", KOVIExchangeInputDocument::ClassIID(), _document.Out()), S_OK);
    ASSERT_EQ(_document->Initialize(KOVUnicodeString((_dir / "bracket.stp").string())), S_OK);
    KOVIExchangeRepresentation_var rep;
    ASSERT_EQ(_document->GetRepresentation(KOVUnicodeString("ProductStructureRepresentation"), rep), S_OK);
    // This goes from the general representation interface to the product one, so the pointer is
    // checked separately from the S_OK above.
    _structure = rep;
    ASSERT_TRUE(_structure);
    KOVListValKOVIExchangeProduct_var roots;
    ASSERT_EQ(_structure->GetRootProducts(roots), S_OK);
    ASSERT_EQ(roots.Size(), 1);
    // These lists count from 1, so roots[1] is the one root and the instances run from 1 to 4.
    _root = roots[1];
    ASSERT_EQ(_root->GetInstanceList(_instances), S_OK);
    ASSERT_EQ(_instances.Size(), 4);
  }
  void TearDown() override {
    // The objects obtained from the document are let go before it is closed, and the directory
    // goes last, after the document has finished with its file.
    _instances.RemoveAll();
    _root = nullptr;
    _structure = nullptr;
    // The document is null when SetUp stopped before creating it.
    if (_document) _document->Close();
    _document = nullptr;
    fs::remove_all(_dir);
  }

  // Gives the product behind instance i, counted from 1. EXPECT is used because ASSERT cannot
  // return from a function that has a result.
  KOVIExchangeProduct_var Child(int i) {
    KOVIExchangeProduct_var p;
    EXPECT_EQ(_instances[i]->GetReferenceProduct(p), S_OK);
    return p;
  }

  fs::path _dir;
  KOVIExchangeInputDocument_var _document;
  KOVIExchangeProductRepresentation_var _structure;
  KOVIExchangeProduct_var _root;
  KOVListValKOVIExchangeProductInstance_var _instances;
};

TEST_F(ProductStructure, RepresentationIsCachedAndHandsOutANewRootEachTime) {
  KOVIExchangeRepresentation_var again;
  ASSERT_EQ(_document->GetRepresentation(KOVUnicodeString("ProductStructureRepresentation"), again), S_OK);
  // The second answer is converted to the same interface type before the addresses are compared,
  // so equal pointers mean the document handed out the same representation.
  EXPECT_EQ(KOVIExchangeProductRepresentation_var(again).get(), _structure.get());
  KOVUnicodeString text;
  EXPECT_EQ(again->GetRepresentationType(text), E_FAIL);
  EXPECT_EQ(again->GetRepresentationName(text), E_FAIL);
  KOVListValKOVIExchangeProduct_var roots;
  ASSERT_EQ(_structure->GetRootProducts(roots), S_OK);
  // A root is a new object on each request, so callers have to compare products by UID and not by
  // address.
  EXPECT_NE(roots[1].get(), _root.get());
  int a = 0, b = 0;
  EXPECT_EQ(roots[1]->GetUID(a), S_OK);
  EXPECT_EQ(_root->GetUID(b), S_OK);
  EXPECT_EQ(a, b);

  // A representation built on no record and no link has no roots to give: the call fails and
  // leaves the list empty.
  KOVVar<KOVStepRepresentation> empty;
  empty.Attach(new KOVStepRepresentation(-1, nullptr));
  KOVListValKOVIExchangeProduct_var none;
  EXPECT_EQ(empty->GetRootProducts(none), E_FAIL);
  EXPECT_EQ(none.Size(), 0);
  KOVIExchangeRepresentation_var unknown;
  // Representation names are case sensitive. An unknown name is answered with S_FALSE, which is a
  // success code, so a caller must also look at the pointer.
  EXPECT_EQ(_document->GetRepresentation(KOVUnicodeString("productstructurerepresentation"), unknown), S_FALSE);
  EXPECT_FALSE(unknown);
}

TEST_F(ProductStructure, InstancesAnswerNamesPlacementsAndFixedProperties) {
  struct Case {
    const char* name;
    const char* vname;
    double translation[3];
  };
  // The expected values are looked up by name, so the test does not depend on the order in which
  // the instances come. The entry "#82" is the occurrence that SetUp left without identifier and
  // name.
  const Case cases[] = {{"PLATE.1", "Plate", {0, 0, 0}},
                        {"#82", "", {80, 15, 5}},  // no identifier and no name: the occurrence's label
                        {"PIN.1", "Pin left", {20, 15, 5}},
                        {"CLAMP.1", "Clamp", {50, 30, 25}}};
  std::map<std::string, const Case*> byName;
  for (const Case& c : cases) byName[c.name] = &c;
  for (int i = 1; i <= _instances.Size(); ++i) {
    KOVIExchangeProductInstance_var inst = _instances[i];
    KOVUnicodeString name, description;
    ASSERT_EQ(inst->GetNameAndDescription(name, description), S_OK);
    // Tested before the lookup below, because operator[] would insert a null pointer for an
    // unexpected name and the dereference would crash.
    ASSERT_TRUE(byName.count(name.str())) << name.str();
    const Case& c = *byName[name.str()];
    // Nine matrix values and three of translation are read, but the expectations cover the
    // translation.
    double m[9] = {}, t[3] = {};
    ASSERT_EQ(inst->GetPlacement(m, t), S_OK);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(t[k], c.translation[k], 1e-9) << c.name;
    KOVIExchangePLMObject_var plm(inst);
    KOVListValKOVUnicodeString n, v;
    EXPECT_EQ(plm->GetObjectInformation(n, v), S_OK);
    ASSERT_EQ(n.Size(), 1);
    EXPECT_EQ(n[1].str(), "VNAME");
    EXPECT_EQ(v[1].str(), c.vname);
    KOVIExchangeProperty_var property(inst);
    EXPECT_EQ(property->IsShow(), 1);
    EXPECT_EQ(property->GetLayerValue(), 10000);
    KOVUnicodeString none;
    EXPECT_EQ(property->GetName(none), E_FAIL);
    // GetOccurrenceName is called on the concrete class, which is reached through the
    // implementation object.
    auto* impl = dynamic_cast<KOVStepProductInstance*>(inst->GetImpl());
    ASSERT_NE(impl, nullptr);
    // The preset "-" shows whether the call writes its result: for "#82" an empty text must
    // replace it.
    KOVUnicodeString occurrence("-");
    EXPECT_EQ(impl->GetOccurrenceName(occurrence), S_OK);
    EXPECT_EQ(occurrence.str(), c.vname);
  }
  // Asking one instance twice gives two product objects with equal UIDs, just as the roots behave.
  KOVIExchangeProduct_var first = Child(1), second = Child(1);
  EXPECT_NE(first.get(), second.get());
  int a = 0, b = 0;
  first->GetUID(a);
  second->GetUID(b);
  EXPECT_EQ(a, b);
}

TEST_F(ProductStructure, ProductsAnswerFilesDocumentsAndAttributes) {
  KOVIExchangeProduct_var part = Child(1);
  KOVUnicodeString path("-");
  EXPECT_EQ(part->GetFilePath(path), S_OK);  // a part of this file: nothing to name
  EXPECT_EQ(path.str(), "-");
  KOVIExchangeInputDocument_var doc, again;
  ASSERT_EQ(part->GetDocument(doc), S_OK);
  ASSERT_EQ(part->GetDocument(again), S_OK);
  // Unlike the products handed out by an instance, a product's document is kept, and the second
  // request returns the same object.
  EXPECT_EQ(doc.get(), again.get());
  KOVUnicodeString docPath;
  doc->GetDocumentPATH(docPath);
  // The part has no file path, yet its document still answers a path made of the part's name and
  // the extension.
  EXPECT_EQ(docPath.str(), "PLATE.stp");
  KOVListValKOVIExchangeProductInstance_var leaf;
  EXPECT_EQ(part->GetInstanceList(leaf), E_FAIL);
  EXPECT_EQ(leaf.Size(), 0);

  KOVIExchangeInputDocument_var none;
  EXPECT_EQ(_root->GetFilePath(path), S_FALSE);  // an assembly without geometry of its own
  EXPECT_EQ(_root->GetDocument(none), E_FAIL);
  EXPECT_FALSE(none);

  // The start value 9 is neither of the expected answers, so the 0 for the root proves that the
  // call wrote it.
  std::uint8_t internal = 9;
  KOVIExchangeFileInfo_var rootInfo(_root), partInfo(part);
  EXPECT_EQ(rootInfo->GetIsInternalComponent(internal), S_OK);
  EXPECT_EQ(internal, 0);
  EXPECT_EQ(partInfo->GetIsInternalComponent(internal), S_OK);
  EXPECT_EQ(internal, 1);
  KOVUnicodeString ext;
  EXPECT_EQ(partInfo->GetFileExtension(ext), S_OK);
  EXPECT_EQ(ext.str(), "stp");

  KOVUnicodeString name, version, productName, description, external;
  // Starts at a value other than the expected SourceNotKnown, so an untouched parameter would be
  // noticed.
  KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceMade;
  ASSERT_EQ(_root->GetProductAttributes(name, version, productName, description, external, source), S_OK);
  EXPECT_EQ(name.str(), "BRACKET_ASM");
  EXPECT_EQ(version.str(), "A");
  EXPECT_EQ(productName.str(), "Bracket assembly");
  EXPECT_EQ(description.str(), "Sample assembly");
  EXPECT_EQ(source, KOVIExchangeProduct::SourceNotKnown);
  ::setenv("KOVDXSTEP_NoProductAttributes", "1", 1);
  // With the environment variable set the call still succeeds but fills in the name alone. The
  // presets "-" and SourceBought must survive, which shows that version and source are left
  // untouched, not cleared.
  KOVUnicodeString n2, v2("-");
  KOVIExchangeProduct::SourceTypes s2 = KOVIExchangeProduct::SourceBought;
  EXPECT_EQ(_root->GetProductAttributes(n2, v2, productName, description, external, s2), S_OK);
  ::unsetenv("KOVDXSTEP_NoProductAttributes");
  EXPECT_EQ(n2.str(), "BRACKET_ASM");
  EXPECT_EQ(v2.str(), "-");
  EXPECT_EQ(s2, KOVIExchangeProduct::SourceBought);

  // Without a record only the category is answered.
  KOVVar<KOVStepProduct> lost;
  // The product gets the open document's link but a number that has no record in it. Its UID then
  // fails, while the object information still succeeds.
  lost.Attach(new KOVStepProduct(99, dynamic_cast<KOVStepInputDocument*>(_document->GetImpl())->GetSdaiLink()));
  KOVListValKOVUnicodeString names, values;
  EXPECT_EQ(lost->GetObjectInformation(names, values), S_OK);
  ASSERT_EQ(names.Size(), 1);
  EXPECT_EQ(names[1].str() + "=" + values[1].str(), "CATEGORY=part");
  int uid = 0;
  EXPECT_EQ(lost->GetUID(uid), E_FAIL);
}

}  // namespace
