// Configurations of AP242 XML files: the model, its versions, variant classes and variants, the advanced filters,
// the version ranks, and the element names of the fixtures against the domain model.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVIExchangeAdvancedFilterRepresentation.h"
#include "KOVIExchangeConfigRepresentation.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangeProductLifeCycle.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLBaseObject.h"
#include "KOVStepXMLConfigVariantClass.h"
#include "KOVStepXMLConfigVariantClassRelationship.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVTrace.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text, not
// an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets a variable for the life of the object and restores what was there.
class ScopedEnv {
 public:
  // The name is kept as a pointer and read again by the destructor, so it has to outlive the
  // object; the callers pass literals. A null value removes the variable, while "" sets it to an
  // empty text, and the filter test relies on that difference.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // The old value is copied into a string first, because setenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist, so it is removed again rather than set
    // to an empty text.
    if (_old) ::setenv(_name, _old->c_str(), 1);
    else ::unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// The members stand in the order of the GetAttributes outputs, and Read and the expected values
// fill them by position. Changing the order here would mix them up without a compile error, since
// all four are strings.
struct Attributes {
  std::string id, version, description, name;
  bool operator==(const Attributes&) const = default;
};

// Takes any callable with four text outputs, so one helper serves the model and its versions. A
// failed call gives the id "failed", which shows up as a plain mismatch in the comparison.
template <class F>
Attributes Read(F getter) {
  KOVUnicodeString id, version, description, name;
  Attributes out;
  if (getter(id, version, description, name) != S_OK) return {"failed", "", "", ""};
  return {id.str(), version.str(), description.str(), name.str()};
}

// The names that follow each occurrence of the lead in the text (letters, digits and "_", starting with a letter).
std::set<std::string> Names(const std::string& text, const std::string& lead) {
  std::set<std::string> names;
  // The search goes on one character after the last hit, whether or not a name followed it.
  for (size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
    size_t end = at + lead.size();
    // With the lead "<", closing tags, comments and the XML declaration drop out here, because
    // "/", "!" and "?" are not letters. The cast is needed because isalpha is undefined for
    // negative char values, which bytes of UTF-8 text can be.
    if (end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]))) continue;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    // For "<Part uid" with the lead at 0, end stops at 5 and the name is the 4 characters from
    // position 1. A prefixed name would be cut at its colon, which is not part of a name here.
    names.insert(text.substr(at + lead.size(), end - at - lead.size()));
  }
  return names;
}

// Gives each test its own folder and a fresh global state. Open keeps the document in a member, so
// it stays alive while the test walks the objects read from it.
class XmlConfigurationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    _dir = MakeTempDir("ravelin-xmlconfig");
  }
  void TearDown() override {
    // The document is released before the options are deleted and before its file is removed.
    _document = nullptr;
    Reset();
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of TearDown. The check on
    // the path skips the removal when SetUp got no folder.
    if (!_dir.empty()) fs::remove_all(_dir, ec);
  }
  // Clears what outlives a single test: both option objects, the exchange error and the trace. It
  // runs before and after a test, so neither an earlier suite nor a later one sees leftovers.
  static void Reset() {
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepOptions::DeleteCurrentOptions();
    KOVResetExchangeErr();
    GetStepTrace()->Clear();
  }

  // Opens a copy of the fixture (or the given text) and answers the representation of that name.
  KOVIExchangeRepresentation_var Open(const std::string& representation, const std::string& text = {}) {
    // The same path is used on every call, so a second Open in a test replaces the file of the
    // first; hence the overwrite option below.
    const fs::path path = _dir / "config.stpx";
    if (text.empty()) fs::copy_file(Fixture(), path, fs::copy_options::overwrite_existing);
    else std::ofstream(path, std::ios::binary) << text;
    // Lets go of the previous document before Out() receives the new one.
    _document = nullptr;
    EXPECT_EQ(KOVInstantiateComponent("stpimpxml", KOVIExchangeInputDocument::ClassIID(), _document.Out()), S_OK);
    EXPECT_TRUE(SUCCEEDED(_document->Initialize(path.string())));
    KOVIExchangeRepresentation_var rep;
    // The result is not checked on purpose of the callers: a representation that is not offered
    // leaves rep empty, and they test for that.
    _document->GetRepresentation(KOVUnicodeString(representation), rep);
    return rep;
  }

  static fs::path Fixture() { return fs::path(RAVELIN_FIXTURES) / "xml" / "config" / "config_filter.stpx"; }

  fs::path _dir;
  KOVIExchangeInputDocument_var _document;
};

// A file of concepts only, each of the given "hierarchy" relationships (holder, related) on its holder.
std::string ConceptsFile(const std::vector<std::pair<std::string, std::string>>& hierarchy) {
  // The set takes both ends of every pair once, so a concept in several relationships is still
  // written as one element, and the elements come in sorted order.
  std::set<std::string> concepts;
  for (const auto& [holder, related] : hierarchy) concepts.insert({holder, related});
  std::string text = "<?xml version=\"1.0\"?><Uos><DataContainer>";
  for (const std::string& c : concepts) {
    text += "<ProductConcept uid=\"" + c + "\"><Id id=\"" + c + "\"/>";
    int n = 0;
    // The relationships are written inside their holder and numbered from 1 for it, so the pair
    // {"c1", "c2"} becomes the relationship "c1r1" in c1 with c2 as related. A concept that holds
    // none gets its Id only.
    for (const auto& [holder, related] : hierarchy)
      if (holder == c)
        text += "<ProductClassRelationship uid=\"" + c + "r" + std::to_string(++n) + "\"><Related uidRef=\"" + related +
                "\"/><RelationType><ClassString>hierarchy</ClassString></RelationType>" + "</ProductClassRelationship>";
    text += "</ProductConcept>";
  }
  // Closes the file with one part that has a version and a view, so it carries a small product
  // structure beside the concepts.
  return text + "<Part uid=\"p\"><Id id=\"P\"/><Versions><PartVersion uid=\"v\"><Id id=\"A\"/><Views>" +
         "<PartView uid=\"w\"/></Views></PartVersion></Versions></Part></DataContainer></Uos>";
}

}  // namespace

// Goes down one level at a time: model, versions, relationships to variant classes, classes,
// variants. At each level it checks both the values given and the calls that must fail for data
// the fixture leaves out.
TEST_F(XmlConfigurationsTest, TheModelIsWalkedDownToItsVariants) {
  KOVIExchangeConfigRepresentation_var configuration(Open("ConfigurationRepresentation"));
  ASSERT_TRUE(configuration);
  KOVUnicodeString type;
  EXPECT_EQ(KOVIExchangeRepresentation_var(configuration)->GetRepresentationType(type), S_OK);
  EXPECT_EQ(type.str(), "ConfigurationRepresentation");
  KOVIExchangeConfigModel_var model, again;
  ASSERT_EQ(configuration->GetConfigModel(model), S_OK);
  ASSERT_EQ(configuration->GetConfigModel(again), S_OK);
  // The representation keeps its model and hands out the same object again. The versions further
  // down are different: each GetVersions call makes new objects, so their pointers must not be
  // used to tell whether two versions are the same.
  EXPECT_EQ(model.get(), again.get());
  // The concept that no "hierarchy" relationship makes a version; the other relationship leaves its concept alone.
  EXPECT_EQ(Read([&](auto&... a) { return model->GetAttributes(a...); }), (Attributes{"CAR", "", "car family", "Car"}));
  KOVListValKOVUnicodeString names, values;
  // The model has no owner information to give: the call fails and both lists stay empty.
  EXPECT_EQ(KOVIExchangePLMObject_var(model)->GetOwnerInformation(names, values), E_FAIL);
  EXPECT_TRUE(names.IsEmpty() && values.IsEmpty());

  KOVListValKOVIExchangeConfigModelVersion_var versions, versionsAgain;
  ASSERT_EQ(model->GetVersions(versions), S_OK);
  ASSERT_EQ(model->GetVersions(versionsAgain), S_OK);
  ASSERT_EQ(versions.Size(), 2);
  EXPECT_NE(versions[1].get(), versionsAgain[1].get());
  EXPECT_EQ(Read([&](auto&... a) { return versions[1]->GetAttributes(a...); }),
            (Attributes{"CAR-2024", "B.3", "", "Car 2024"}));
  // "/NULL" states no version.
  EXPECT_EQ(Read([&](auto&... a) { return versions[2]->GetAttributes(a...); }), (Attributes{"CAR-2025", "", "", ""}));
  KOVIExchangeProductLifeCycle_var life(versions[2]);
  KOVUnicodeString text;
  // An absent version fails here, while GetAttributes above succeeds with an empty version for the
  // same object. Callers have to pick the call by the answer they need.
  EXPECT_EQ(life->GetVersionId(text), E_FAIL);
  KOVListValKOVIExchangeConfigVariantClassRelationship_var none;
  EXPECT_EQ(versions[2]->GetVariantClassRelationships(none), E_FAIL);
  EXPECT_TRUE(none.IsEmpty());

  KOVListValKOVIExchangeConfigVariantClassRelationship_var uses;
  ASSERT_EQ(versions[1]->GetVariantClassRelationships(uses), S_OK);
  // What one relationship must give. An empty id marks the relationship without a category, whose
  // class object exists but cannot be read.
  struct Use {
    int optional;
    std::string id;
    bool exclusive;
    Texts variants;  // relationship identifier and variant identifier, name
  };
  // "Mandatory" stands on the assignment; the third assignment names no category.
  const std::vector<Use> expected = {{1, "ENGINE", false, {"S1_Rel S1 Diesel", "S2_Rel S2 Petrol"}},
                                     {0, "STEERING", true, {"LHD_Rel LHD "}},
                                     {0, "", true, {}}};
  // Stops the test on a different count, because the loop uses the position in the list as an
  // index into expected.
  ASSERT_EQ(uses.Size(), static_cast<int>(expected.size()));
  for (int i = 1; i <= uses.Size(); ++i) {
    // The exchange list counts from 1 and the vector from 0.
    const Use& e = expected[static_cast<size_t>(i - 1)];
    SCOPED_TRACE(e.id);
    // Starts at -1, so a call that succeeds without writing its output cannot pass as 0 or 1.
    int optional = -1;
    EXPECT_EQ(uses[i]->IsOptional(nullptr, optional), S_OK);
    EXPECT_EQ(optional, e.optional);
    KOVIExchangeConfigVariantClass_var variantClass;
    ASSERT_EQ(uses[i]->GetVariantClass(variantClass), S_OK);
    KOVUnicodeString id, version, description, name, unused;
    bool exclusive = true;
    KOVListValKOVIExchangeConfigVariantRelationship_var links;
    // The relationship still hands out a class object when it names no category, but each of these
    // three reads on it fails. The loop then goes on, as there are no variants to follow.
    if (e.id.empty()) {
      EXPECT_EQ(variantClass->GetAttributes(id, version, description, name, unused, exclusive), E_FAIL);
      EXPECT_EQ(variantClass->GetIdentifier(id), E_FAIL);
      EXPECT_EQ(variantClass->GetVariantRelationships(links), E_FAIL);
      continue;
    }
    ASSERT_EQ(variantClass->GetAttributes(id, version, description, name, unused, exclusive), S_OK);
    EXPECT_EQ(id.str(), e.id);
    EXPECT_EQ(exclusive, e.exclusive);
    ASSERT_EQ(variantClass->GetVariantRelationships(links), S_OK);
    Texts variants;
    for (const auto& link : links) {
      // Starts as true, so the expected false has to be written by the call.
      bool flag = true;
      EXPECT_EQ(link->GetFlag(nullptr, flag), S_OK);
      EXPECT_FALSE(flag);
      KOVUnicodeString linkId, variantId;
      KOVIExchangeConfigVariant_var variant;
      ASSERT_EQ(link->GetIdentifier(linkId), S_OK);
      ASSERT_EQ(link->GetVariant(variant), S_OK);
      ASSERT_EQ(variant->GetIdentifier(variantId), S_OK);
      // Reuses the outputs of the class, whose id and exclusive flag were checked above. The
      // variant's own id comes from the separate call before, so the text below does not depend on
      // what this one puts into id.
      ASSERT_EQ(variant->GetAttributes(id, version, description, name, unused), S_OK);
      // A variant without a name leaves the blank at the end, as in "LHD_Rel LHD ".
      variants.push_back(linkId.str() + " " + variantId.str() + " " + name.str());
    }
    EXPECT_EQ(variants, e.variants);
  }
  // The category's owners, in capitals, only for the role "Owner"; its dates.
  ASSERT_EQ(KOVIExchangePLMObject_var(uses[1])->GetOwnerInformation(names, values), S_OK);
  EXPECT_EQ(names.Size(), 3);
  Texts pairs;
  // Names and values are two parallel lists, joined by position. Role, person and organization are
  // three entries for one owner.
  for (int i = 1; i <= names.Size(); ++i) pairs.push_back(names[i].str() + "=" + values[i].str());
  EXPECT_EQ(pairs, (Texts{"ROLE=designer", "PERSON=Smith", "ORGANIZATION=ACME"}));
  KOVIExchangeProductLifeCycle_var useLife(uses[1]);
  ASSERT_EQ(useLife->GetCreationDate(text), S_OK);
  EXPECT_EQ(text.str(), "2024-03-01T09:00:00");
  // Only the creation date is in the data, and the missing one fails instead of giving an empty
  // text.
  EXPECT_EQ(useLife->GetModificationDate(text), E_FAIL);
  KOVListValKOVUnicodeString n3, v3;
  // Without a category the relationship still succeeds with empty lists, unlike the model above,
  // which fails.
  EXPECT_EQ(KOVIExchangePLMObject_var(uses[3])->GetOwnerInformation(n3, v3), S_OK);
  EXPECT_TRUE(n3.IsEmpty());
}

// Ranks are read from nodes built by hand, without a file. The part before the dot counts: "B.3"
// gives 2 and "3.1" gives 3. Capital letters count in base 26 with A as 1, so "AB" is 1 * 26 + 2 =
// 28. Ten letters Z exceed the range of int and are held at INT_MAX, whereas a number of digits
// too large for int gives 1.
TEST_F(XmlConfigurationsTest, VersionRanksComeFromTheVersionId) {
  KOVVar<KOVStepXMLNodeContainer> tree;
  tree.Attach(new KOVStepXMLNodeContainer());
  KOVStepXMLNode* root = nullptr;
  ASSERT_EQ(tree->CreateRootNode(root), S_OK);
  const struct {
    const char* versionId;  // null: no "VersionId"
    HRESULT result;
    int rank;
  } cases[] = {
      {"B.3", S_OK, 2},
      {"12", S_OK, 12},
      {"3.1", S_OK, 3},
      {"AB", S_OK, 28},
      {"Z", S_OK, 26},
      {"b", S_OK, 1},
      {".5", E_FAIL, 1},
      {"/ANY", E_FAIL, 1},
      {"/NULL", E_FAIL, 1},
      {nullptr, E_FAIL, 1},
      {"ZZZZZZZZZZ", S_OK, INT_MAX},
      {"99999999999", S_OK, 1},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.versionId ? c.versionId : "(none)");
    // Each case gets a node of its own name in the one shared tree.
    KOVStepXMLNode* node = tree->CreateNode(KOVUnicodeString("n" + std::to_string(++n)));
    ASSERT_TRUE(node);
    // No reader builds this tree, so the test links the node to the root itself.
    node->root = root;
    // For null the attribute is not set at all, which is a different case from a stated "/NULL".
    if (c.versionId) node->SetAttribute("VersionId", c.versionId, 1);
    KOVVar<KOVStepXMLConfigVariantClass> object;
    object.Attach(new KOVStepXMLConfigVariantClass(node));
    // Starts at -1 because the failing calls must write their output too: the table expects rank 1
    // beside E_FAIL.
    int rank = -1;
    EXPECT_EQ(object->GetVersionRank(rank), c.result);
    EXPECT_EQ(rank, c.rank);
  }
}

namespace {
// A configuration object whose version id is its own, to see who asks for it.
class RenamedVersion : public KOVStepXMLBaseObject {
 public:
  using KOVStepXMLBaseObject::KOVStepXMLBaseObject;
  HRESULT GetVersionId(KOVUnicodeString& version) override {
    version = "C.7";
    return S_OK;
  }
};
}  // namespace

// The revision and the rank must both ask the overridden method instead of reading the node. There
// is no node here, so "C.7" can only come from the override, and its part before the dot, C, gives
// the rank 3.
TEST_F(XmlConfigurationsTest, TheRevisionAndRankFollowAnOverriddenVersionId) {
  KOVVar<RenamedVersion> object;
  object.Attach(new RenamedVersion(nullptr));
  KOVUnicodeString revision;
  EXPECT_EQ(
      KOVIExchangePLMObject_var(static_cast<KOVIExchangePLMObject*>(object.get()))->GetRevisionInformation(revision),
      S_OK);
  EXPECT_EQ(revision.str(), "C.7");
  int rank = 0;
  EXPECT_EQ(object->GetVersionRank(rank), S_OK);
  EXPECT_EQ(rank, 3);
  // Without a node every answer read from it fails.
  KOVListValKOVUnicodeString a, b, c;
  KOVUnicodeString text;
  EXPECT_EQ(object->GetOwnerInformation(a, b), E_FAIL);
  EXPECT_EQ(object->GetProductName(text), E_FAIL);
  EXPECT_EQ(object->GetVersionIdentifiers(a, b, c), E_FAIL);
  EXPECT_EQ(object->GetProductIdentifiers(a, b, c), E_FAIL);
  EXPECT_EQ(object->GetCreationDate(text), E_FAIL);
  EXPECT_EQ(object->GetApprovalStatus(text), E_FAIL);
  // Fails with another code than the calls above: the life cycle attributes are not implemented in
  // the base object, with or without data.
  EXPECT_EQ(object->GetLifeCycleAttributes(a, b), E_NOTIMPL);
}

// In a pair the related concept is a version of its holder, and a model is a concept that is
// nobody's version. With c1 and c2 pointing at each other both are versions, so no model is left.
// In the last case only c0 is never on the related side, so it becomes the model.
TEST_F(XmlConfigurationsTest, ConceptsThatAreAllVersionsGiveARepresentationWithoutModel) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> hierarchy;
    const char* model;  // null: none
  } cases[] = {
      {"a cycle of two", {{"c1", "c2"}, {"c2", "c1"}}, nullptr},
      {"a concept its own version", {{"c1", "c1"}}, nullptr},
      {"a cycle below a top concept", {{"c0", "c1"}, {"c1", "c2"}, {"c2", "c1"}}, "c0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KOVIExchangeConfigRepresentation_var configuration(Open("ConfigurationRepresentation", ConceptsFile(c.hierarchy)));
    // The representation exists even when no model does; only the question for the model fails.
    ASSERT_TRUE(configuration);
    KOVIExchangeConfigModel_var model;
    if (!c.model) {
      EXPECT_EQ(configuration->GetConfigModel(model), E_FAIL);
      EXPECT_FALSE(model);
      continue;
    }
    ASSERT_EQ(configuration->GetConfigModel(model), S_OK);
    EXPECT_EQ(Read([&](auto&... a) { return model->GetAttributes(a...); }).id, c.model);
    KOVListValKOVIExchangeConfigModelVersion_var versions;
    EXPECT_EQ(model->GetVersions(versions), S_OK);
    // The one version is c1, which c0 holds directly. The cycle between c1 and c2 adds none.
    EXPECT_EQ(versions.Size(), 1);
  }
}

// The filter switch decides whether there is a representation at all, the configuration switch
// whether the filters carry effectivities. The last case sets only the second switch and must get
// no representation.
TEST_F(XmlConfigurationsTest, FiltersFollowTheirSwitchesAndKeepThoseBuilt) {
  const struct {
    const char* filters;         // "STEPPDM_AdvancedFilter_Definition", null: unset
    const char* configurations;  // "STEPPDM_Configuration", null: unset
    bool listed;
    std::vector<size_t> criteria;  // per filter
  } cases[] = {
      {"1", "1", true, {2, 1}},
      {"", nullptr, true, {0, 0}},  // set, even empty: filters without effectivities
      {nullptr, "1", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.filters ? "filters" : "no filters") + (c.configurations ? ", configurations" : ""));
    // Both variables are set before Open, so they are in force while the document is read, and
    // both are restored at the end of each pass, before the next case sets its own.
    ScopedEnv filters("STEPPDM_AdvancedFilter_Definition", c.filters);
    ScopedEnv configurations("STEPPDM_Configuration", c.configurations);
    // Reset runs once per test and not per case, so the trace is cleared here. Otherwise the line
    // about cfg2 could stem from an earlier case.
    GetStepTrace()->Clear();
    KOVIExchangeAdvancedFilterRepresentation_var rep(Open("AdvFilterRepresentation"));
    // Stops on a mismatch, so the next line leaves the loop body only for the case that expects no
    // representation.
    ASSERT_EQ(static_cast<bool>(rep), c.listed);
    if (!rep) continue;
    std::vector<KOVIExchangeAdvancedFilter_var> list;
    ASSERT_EQ(rep->GetAdvancedFilters(list), S_OK);
    // The configuration without a name is left out, with a trace line; the others keep their filters.
    ASSERT_EQ(list.size(), c.criteria.size());
    EXPECT_TRUE(GetStepTrace()->Contains("configuration cfg2 has no name"));
    const Texts ids = {"CFG-DIESEL", "CFG-PETROL"};
    // The filters are compared by position, so their order matters. The size check above keeps i
    // within ids and criteria.
    for (size_t i = 0; i < list.size(); ++i) {
      KOVUnicodeString id;
      list[i]->GetIdentifier(id);
      EXPECT_EQ(id.str(), ids[i]);
      std::vector<KOVIExchangeAdvancedFilter::ReferencedObject> objects;
      ASSERT_EQ(list[i]->GetReferencedObjects(objects), S_OK);
      ASSERT_EQ(objects.size(), 1u);
      KOVUnicodeString name, version, productName, description, external;
      KOVIExchangeProduct::SourceTypes source{};
      // Stops the test on an empty product, as the next call goes through it.
      ASSERT_TRUE(objects[0].product);
      objects[0].product->GetProductAttributes(name, version, productName, description, external, source);
      EXPECT_EQ(name.str(), "Car structure");
      std::vector<KOVIExchangeEffectivityElement_var> criteria;
      ASSERT_EQ(list[i]->GetConfigurationCriteria(criteria), S_OK);
      EXPECT_EQ(criteria.size(), c.criteria[i]);
    }
  }
}

// Collects the contexts of all filters into one list. By the counts of the test above, the first
// two belong to CFG-DIESEL and the third to CFG-PETROL. The first two get "CAR", the id of the
// model's concept.
TEST_F(XmlConfigurationsTest, EffectivitiesWithoutContextTakeTheModelsConcept) {
  ScopedEnv filters("STEPPDM_AdvancedFilter_Definition", "1");
  ScopedEnv configurations("STEPPDM_Configuration", "1");
  KOVIExchangeAdvancedFilterRepresentation_var rep(Open("AdvFilterRepresentation"));
  ASSERT_TRUE(rep);
  std::vector<KOVIExchangeAdvancedFilter_var> list;
  rep->GetAdvancedFilters(list);
  Texts contexts;
  for (const auto& filter : list) {
    std::vector<KOVIExchangeEffectivityElement_var> criteria;
    filter->GetConfigurationCriteria(criteria);
    for (const auto& criterion : criteria) {
      KOVUnicodeString context;
      // The result is not checked: a failed call would leave an empty text in the list and fail
      // the comparison below.
      criterion->GetContext(context);
      contexts.push_back(context.str());
    }
  }
  // The dated effectivity names its own context.
  EXPECT_EQ(contexts, (Texts{"CAR", "CAR", "TRUCK"}));
}

// Every element the configuration and alternates fixtures use is one of the domain model's, and every type they
// give is one of its types; the readers also read a few the domain model does not define, listed here.
TEST_F(XmlConfigurationsTest, FixturesUseTheElementNamesOfTheDomainModel) {
  const fs::path xsd = fs::path(RAVELIN_SHARED_DIR) / "resources/STEPAP242_XSD/Ed4/DomainModel.xsd";
  // Without the shared schemas there is nothing to compare with, so the test is skipped and does
  // not count as failed.
  if (!fs::is_regular_file(xsd)) GTEST_SKIP() << "no shared schemas";
  const std::string schema = ReadAll(xsd);
  // The schema is searched as plain text, so a declaration counts only when it uses the prefix
  // "xsd" and has name as its first attribute.
  const std::set<std::string> elements = Names(schema, "<xsd:element name=\""),
                              types = Names(schema, "<xsd:complexType name=\"");
  // Makes sure the search found a real schema. A scan that found next to nothing would otherwise
  // show up as a long list of missing names.
  ASSERT_GT(elements.size(), 100u);
  // Holds the names that may be missing from the schema. It is empty, so a single unknown name
  // fails the test.
  const std::set<std::string> lacking = {};
  std::set<std::string> missing;
  int files = 0;
  for (const char* folder : {"config", "alternates"}) {
    const fs::path dir = fs::path(RAVELIN_FIXTURES) / "xml" / folder;
    // Either folder may be absent; the count of files at the end makes sure that at least one
    // fixture was read.
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() != ".stpx") continue;
      ++files;
      const std::string text = ReadAll(entry.path());
      for (const std::string& name : Names(text, "<"))
        if (!elements.count(name)) missing.insert(name);
      // The word "type" in front keeps a missing type apart from a missing element of the same
      // name.
      for (const std::string& name : Names(text, "xsi:type=\""))
        if (!types.count(name)) missing.insert("type " + name);
    }
  }
  EXPECT_GT(files, 0);
  // Compares two sets, so a failure prints each unknown name once and in sorted order, however
  // often the fixtures use it.
  EXPECT_EQ(missing, lacking);
}
