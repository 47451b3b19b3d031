// PDM answers of AP242 XML products, instances and documents: properties, identifiers, life cycle, owners,
// effectivities, assembly validation properties and the header of described documents.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVDXAssemblyDataMapping.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeDocumentHeaderInfo.h"
#include "KOVIExchangeEffectivity.h"
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeProductDocuments.h"
#include "KOVIExchangeProductLifeCycle.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeProductWithExtension.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepTools.h"
#include "KOVStepXMLLifeCycle.h"
#include "KOVStepXMLProduct.h"
#include "KOVTime.h"
#include "KOVTrace.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, which matters because Root looks for its edits
// as exact text. A file that can't be opened gives an empty string, so every non-empty edit then
// fails to be found.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

using Texts = std::vector<std::string>;

// Copies into standard strings so that whole lists can be compared with, and printed by, the test
// macros in one statement.
Texts Of(const KOVListValKOVUnicodeString& list) {
  Texts out;
  for (const KOVUnicodeString& s : list) out.push_back(s.str());
  return out;
}

// Sets a variable for the life of the object and restores what was there.
class ScopedEnv {
 public:
  // The name is kept as a pointer, not copied, so it has to outlive the object; the callers pass
  // literals. The old value is copied before the change, since the pointer from getenv may not
  // survive it. A null value removes the variable for the scope, whatever the calling shell had
  // set.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // An empty optional means that the variable did not exist, which is restored by unsetting it
  // rather than by setting it to an empty text.
  ~ScopedEnv() {
    if (_old)
      ::setenv(_name, _old->c_str(), 1);
    else
      ::unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// Every test works on its own copy of the input files and starts from reset process-wide state, so
// tests may edit files, set options and create the mapping without affecting one another.
class XmlPdmTest : public ::testing::Test {
 protected:
  // State is reset before the copy as well as in TearDown, so a test does not depend on what ran
  // earlier in the same process.
  void SetUp() override {
    Reset();
    _dir = MakeTempDir("ravelin-xmlpdm");
    fs::copy(fs::path(RAVELIN_FIXTURES) / "xml" / "pdm", _dir, fs::copy_options::recursive);
  }
  // The document is released first, while the options and its files still exist. The removal takes
  // an error code, so a directory that can't be deleted does not throw out of the teardown.
  void TearDown() override {
    _document = nullptr;
    Reset();
    std::error_code ec;
    if (!_dir.empty()) fs::remove_all(_dir, ec);
  }
  // Options, assembly mapping, messages and trace live in singletons that outlast a test. The test
  // clock is not among the things reset here, so a test that sets it has to clear it itself.
  static void Reset() {
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepOptions::DeleteCurrentOptions();
    KOVDXAssemblyDataMapping::DeleteInstance();
    KOVStepTools::InitFlags(0);
    KOVResetExchangeErr();
    GetStepTrace()->Clear();
  }

  // Opens the fixture with each edit applied and answers its first root product.
  KOVIExchangeProduct_var Root(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    // Each call starts again from the unedited pdm.stpx, so edits do not add up over calls. Within
    // one call they run in order, each replaces only the first match, and a later one sees the
    // result of the earlier ones.
    std::string text = ReadAll(_dir / "pdm.stpx");
    for (const auto& [from, to] : edits) {
      const size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    const fs::path path = _dir / "edited.stpx";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Initialize reads it.
    std::ofstream(path, std::ios::binary) << text;
    // A further call writes the same path and replaces the document held here, so the member
    // refers to the latest one only.
    _document = nullptr;
    EXPECT_EQ(KOVInstantiateComponent("stpimpxml", KOVIExchangeInputDocument::ClassIID(), _document.Out()), S_OK);
    EXPECT_TRUE(SUCCEEDED(_document->Initialize(path.string())));
    KOVIExchangeRepresentation_var rep;
    EXPECT_EQ(_document->GetRepresentation("ProductStructureRepresentation", rep), S_OK);
    KOVIExchangeProductRepresentation_var structure(rep);
    KOVListValKOVIExchangeProduct_var roots;
    if (structure) structure->GetRootProducts(roots);
    // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
    // function that returns a product. The lists count from 1, hence roots[1]; without a root the
    // caller gets a null handle to test.
    EXPECT_EQ(roots.Size(), 1);
    return roots.Size() ? roots[1] : KOVIExchangeProduct_var();
  }

  // Positions count from 1. One past the end gives a null handle instead of an access outside the
  // list; the product itself must not be null.
  static KOVIExchangeProductInstance_var Instance(const KOVIExchangeProduct_var& product, int position) {
    KOVListValKOVIExchangeProductInstance_var list;
    product->GetInstanceList(list);
    return position <= list.Size() ? list[position] : KOVIExchangeProductInstance_var();
  }

  // Follows the first instance of the root to the product it refers to. The root must therefore
  // have at least one instance, because the handle is used without a test.
  static KOVIExchangeProduct_var Bolt(const KOVIExchangeProduct_var& root) {
    KOVIExchangeProduct_var bolt;
    Instance(root, 1)->GetReferenceProduct(bolt);
    return bolt;
  }

  fs::path _dir;
  // Held as a member so that the document stays referenced after Root returns, while the test
  // questions its products.
  KOVIExchangeInputDocument_var _document;
};

// The messages that a date is no ISO 8601 date.
std::vector<KOVExchangeErr::Message> DateMessages() {
  // The message store gathers entries until it is reset. A test that counts them calls
  // KOVResetExchangeErr just before the question whose messages it wants.
  std::vector<KOVExchangeErr::Message> out;
  for (const auto& m : GetExchangeErr()->GetMessages())
    if (m.text.find("ISO 8601") != std::string::npos) out.push_back(m);
  return out;
}

// The three lists run in parallel: values[i] has the role roles[i] and the context contexts[i].
// The result starts as a failure until a call has set it.
struct Identifiers {
  HRESULT hr = E_FAIL;
  Texts values, roles, contexts;
};

// Takes a callable because the product and version identifier calls share the same three output
// lists. The lists are new for each call, so nothing is left from an earlier answer. They are
// copied even when the call fails, so hr has to be looked at separately.
template <class F>
Identifiers Read(F read) {
  KOVListValKOVUnicodeString values, roles, contexts;
  Identifiers out;
  out.hr = read(values, roles, contexts);
  out.values = Of(values);
  out.roles = Of(roles);
  out.contexts = Of(contexts);
  return out;
}

}  // namespace

TEST_F(XmlPdmTest, ProductGivesTypedUserPropertiesWithTheirUnits) {
  KOVIExchangeUserProperties_var user(Root());
  ASSERT_TRUE(user);
  // Five parallel lists describe one property per position; a property without a unit still takes
  // its place with empty texts.
  KOVListValKOVUnicodeString names, values, types, withUnit, units;
  ASSERT_EQ(user->GetUserProperties(names, values, types, withUnit, units), S_OK);
  struct Row {
    std::string name, value, type, withUnit, unit;
  };
  // In the order of the property records: by name first.
  const std::vector<Row> expected = {
      {"Count", "42", "integer", "", ""},
      {"Density", "7.85", "real", "", ""},
      {"Holes", "1|||3", "list_real", "", ""},            // the text item of a real list is left out
      {"Length", "0.0254", "length", "", "metre"},        // 25.4 mm in metres
      {"Mass", "5", "mass", "", "gram"},                  // 5 kg
      {"Material", "Steel", "string", "", ""},
      {"Ratio", "4.2", "string", "", ""},                 // an integer value that is none is kept as text
      {"Reach", "3", "foot", "3 foot", "foot"},           // a unit outside the table keeps its name
      {"Teeth", "12", "integer", "", "integer representation"},
      {"Welded", "true", "boolean", "", ""},
  };
  // This has to stop the test on a mismatch, since the loop uses the same index for the expected
  // rows and would run past their end if more names came back.
  ASSERT_EQ(names.Size(), static_cast<int>(expected.size())) << ::testing::PrintToString(Of(names));
  for (int i = 1; i <= names.Size(); ++i) {
    // The answered lists count from 1 and the vector from 0: names[1], "Count", belongs to
    // expected[0].
    const Row& row = expected[static_cast<size_t>(i - 1)];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(names[i].str(), row.name);
    EXPECT_EQ(values[i].str(), row.value);
    EXPECT_EQ(types[i].str(), row.type);
    EXPECT_EQ(withUnit[i].str(), row.withUnit);
    EXPECT_EQ(units[i].str(), row.unit);
  }

  // Attributes of the PLM object are a separate set: "Maturity" is answered here and is not among
  // the ten user properties above.
  KOVIExchangePLMProperties_var plm(Root());
  KOVListValKOVUnicodeString n, v, t;
  EXPECT_EQ(plm->GetPLMObjectAttributes(n, v, t), S_OK);
  EXPECT_EQ(Of(n), Texts{"Maturity"});
  EXPECT_EQ(Of(v), Texts{"Draft"});
  EXPECT_EQ(Of(t), Texts{"string"});
  KOVUnicodeString type;
  KOVListValKOVUnicodeString unused;
  EXPECT_EQ(plm->GetPLMObjectType(type, unused), S_OK);
  EXPECT_EQ(type.str(), "welded assembly");

  // The named groups are the extensions, in the order of their names.
  KOVIExchangeProductWithExtension_var extensions(Root());
  int count = 0;
  ASSERT_EQ(extensions->GetNbExtensions(count), S_OK);
  // The names are asked for by position, from 1 to this count, so a different count ends the test
  // before they are read.
  ASSERT_EQ(count, 2);
  KOVUnicodeString first, second;
  extensions->GetExtensionName(1, first);
  extensions->GetExtensionName(2, second);
  EXPECT_EQ(first.str(), "Group A");
  EXPECT_EQ(second.str(), "Group B");
}

TEST_F(XmlPdmTest, ProductLifeCycleOwnersAndDates) {
  KOVIExchangeProduct_var root = Root();
  KOVIExchangeProductLifeCycle_var life(root);
  ASSERT_TRUE(life);
  KOVUnicodeString text;
  EXPECT_EQ(life->GetVersionId(text), S_OK);
  EXPECT_EQ(text.str(), "AB");
  int rank = 0;
  EXPECT_EQ(life->GetVersionRank(rank), S_OK);
  // Letters count like digits of base 26 with A as 1, so "AB" is 1 * 26 + 2 = 28.
  EXPECT_EQ(rank, 28);
  EXPECT_EQ(life->GetProductName(text), S_OK);
  EXPECT_EQ(text.str(), "Bracket assembly");

  // The first creation date is no date: it is reported with its text and the next one is answered.
  KOVResetExchangeErr();
  // Messages from the load and from the questions above were dropped just before, so the single
  // message counted below belongs to this call.
  EXPECT_EQ(life->GetCreationDate(text), S_OK);
  EXPECT_EQ(text.str(), "2024-05-01T13:45:00");
  const auto notIso = DateMessages();
  ASSERT_EQ(notIso.size(), 1u);
  EXPECT_NE(notIso[0].text.find("\"yesterday\""), std::string::npos) << notIso[0].text;
  EXPECT_EQ(notIso[0].severity, 0);
  EXPECT_EQ(life->GetModificationDate(text), S_OK);
  EXPECT_EQ(text.str(), "2024-06-02T08:00:00");
  EXPECT_EQ(life->GetApprovalStatus(text), S_OK);
  EXPECT_EQ(text.str(), "RELEASED");
  KOVListValKOVUnicodeString names, values;
  // S_FALSE still passes SUCCEEDED. In these tests it marks an answer that was filled in by a
  // default or a fallback instead of being stated by the file.
  EXPECT_EQ(life->GetLifeCycleAttributes(names, values), S_FALSE);  // no import mode stated: the full one
  EXPECT_EQ(Of(names), Texts{"ImportMode"});
  EXPECT_EQ(Of(values), Texts{"full"});

  KOVIExchangePLMObject_var plm(root);
  KOVListValKOVUnicodeString ownerNames, ownerValues;
  EXPECT_EQ(plm->GetOwnerInformation(ownerNames, ownerValues), S_OK);
  // Names and values are matched by position: the role is "designer", the person "Doe", and so on.
  // Comparing both lists in full also fixes their order.
  EXPECT_EQ(Of(ownerNames), (Texts{"Role", "Person", "Organization", "Project"}));
  EXPECT_EQ(Of(ownerValues), (Texts{"designer", "Doe", "ACME", "Apollo"}));
  KOVUnicodeString status, level, third;
  // E_NOTIMPL tells that the question is not supported here, while E_FAIL, as for the bolt below,
  // tells that it is supported but there is nothing to answer.
  EXPECT_EQ(plm->GetApprovalInformation(status, level, third), E_NOTIMPL);

  // A version without dates or approval.
  KOVIExchangeProductLifeCycle_var bolt(Bolt(root));
  EXPECT_EQ(bolt->GetCreationDate(text), E_FAIL);
  EXPECT_EQ(bolt->GetApprovalStatus(text), E_FAIL);
  EXPECT_EQ(bolt->GetVersionRank(rank), S_OK);
  EXPECT_EQ(rank, 3);
}

TEST_F(XmlPdmTest, VersionRanks) {
  // Letters are read in base 26, so "AA" is 26 + 1 = 27, and the part after a dot does not count:
  // "2.1" gives 2 and "B.2" gives 2. The lowest rank is 1, even for "0". Sixteen Z would exceed an
  // int and stop at INT_MAX instead of wrapping round.
  const struct {
    const char* id;
    HRESULT hr;
    int rank;
  } cases[] = {{"3", S_OK, 3},     {"C", S_OK, 3},    {"AB", S_OK, 28},  {"2.1", S_OK, 2},
               {"A", S_OK, 1},     {"Z", S_OK, 26},   {"AA", S_OK, 27},  {"B.2", S_OK, 2},
               {"a-B", S_OK, 2},   {"0", S_OK, 1},    {"v", S_OK, 1},    {"", E_FAIL, 1},
               {".5", E_FAIL, 1},  {"ZZZZZZZZZZZZZZZZ", S_OK, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The start value is one that no case expects, so the check below proves that the rank is
    // written even when the call fails: the empty id and ".5" both give E_FAIL and 1.
    int rank = -7;
    EXPECT_EQ(KOVStepXMLLifeCycle::VersionRank(c.id, rank), c.hr);
    EXPECT_EQ(rank, c.rank);
  }
}

TEST_F(XmlPdmTest, IdentifiersWithDefaultsImportAsNewAndInternalMapping) {
  KOVIExchangeProduct_var root = Root();
  KOVIExchangeProductLifeCycle_var life(root);
  const Identifiers product = Read([&](auto& v, auto& r, auto& c) { return life->GetProductIdentifiers(v, r, c); });
  EXPECT_EQ(product.hr, S_OK);
  EXPECT_EQ(product.values, (Texts{"P1", "SUP-77"}));
  EXPECT_EQ(product.roles, (Texts{"identification information", "supplier part number"}));
  EXPECT_EQ(product.contexts, (Texts{"ACME", "ACME"}));
  // The version has no identifier of its own: its id with the part's identification.
  const Identifiers version = Read([&](auto& v, auto& r, auto& c) { return life->GetVersionIdentifiers(v, r, c); });
  // The product's own identifiers came with S_OK, this composed one with S_FALSE. The context
  // differs too: a product is identified within its organization "ACME", a version within its part
  // "P1".
  EXPECT_EQ(version.hr, S_FALSE);
  EXPECT_EQ(version.values, Texts{"AB"});
  EXPECT_EQ(version.roles, Texts{"identification information"});
  EXPECT_EQ(version.contexts, Texts{"P1"});
  // A part with a custom role only: its identifier in the file's exchange context.
  KOVIExchangeProductLifeCycle_var bolt(Bolt(root));
  const Identifiers custom = Read([&](auto& v, auto& r, auto& c) { return bolt->GetProductIdentifiers(v, r, c); });
  EXPECT_EQ(custom.hr, S_FALSE);
  EXPECT_EQ(custom.values, Texts{"SUP-9"});
  // The custom role is not passed on. The identifier is answered under the standard role, and
  // S_FALSE lets the caller tell it from one that the file states that way.
  EXPECT_EQ(custom.roles, Texts{"identification information"});
  EXPECT_EQ(custom.contexts, Texts{"ACME"});

  {
    // The variable is set after the product was loaded and still takes effect, so it is read when
    // the question is asked. The block ends its life before the mapping is tested, which keeps the
    // suffix out of those answers.
    ScopedEnv asNew("STEPPDM_IMPORT_ASNEW", "_new");
    EXPECT_EQ(Read([&](auto& v, auto& r, auto& c) { return life->GetProductIdentifiers(v, r, c); }).values,
              (Texts{"P1_new", "SUP-77_new"}));
    // The context names the part's id: the context is made new, not the version's value.
    const Identifiers renamed = Read([&](auto& v, auto& r, auto& c) { return life->GetVersionIdentifiers(v, r, c); });
    EXPECT_EQ(renamed.values, Texts{"AB"});
    EXPECT_EQ(renamed.contexts, Texts{"P1_new"});
  }

  // With the host's assembly mapping, the part's unique id follows; it tells files apart.
  KOVDXAssemblyDataMapping::CreateInstance();
  // The same object now gives one entry more than before the mapping existed. The order matters to
  // the checks: the ordinary identifier stays first and the mapping comes second. Its text is not
  // compared, only its length.
  const Identifiers mapped = Read([&](auto& v, auto& r, auto& c) { return life->GetVersionIdentifiers(v, r, c); });
  ASSERT_EQ(mapped.values.size(), 2u);
  EXPECT_EQ(mapped.roles[1], "InternalMapping");
  EXPECT_EQ(mapped.contexts[1], KOVStepXMLLifeCycle::MappingContext());
  EXPECT_EQ(mapped.values[1].size(), 8u);
}

TEST_F(XmlPdmTest, AssemblyValidationPropertiesInMillimetres) {
  using VP = KOVIExchangeValidationProperties;
  // These texts must match the input file character for character; Root records a failure for an
  // edit that it does not find.
  const std::string inMetres = "<DefinedIn uidRef=\"ctx_m\"/>";
  const std::string viewInMetres = "<DefiningGeometry uidRef=\"gr_m\"/>";
  // The unit comes from the context of the property, not from that of the view. With the metre
  // context 0.1 becomes 100 mm in either view; with the millimetre context it stays 0.1 even
  // though the view is in metres. A centroid of -1 stands for outputs left untouched.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    HRESULT hr;
    std::vector<double> centroid;
  } cases[] = {
      {"metres in a metre view", {}, S_OK, {100, 200, 300}},
      {"metres in a millimetre view", {{viewInMetres, "<DefiningGeometry uidRef=\"gr_mm\"/>"}}, S_OK, {100, 200, 300}},
      {"millimetres in a metre view", {{inMetres, "<DefinedIn uidRef=\"ctx_mm\"/>"}}, S_OK, {0.1, 0.2, 0.3}},
      {"no unit: millimetres", {{inMetres, ""}}, S_OK, {0.1, 0.2, 0.3}},
      {"two coordinates: nothing written", {{"0.1 0.2 0.3", "0.1 0.2"}}, S_OK, {-1, -1, -1}},
      {"another property", {{"notional solids centroid", "centre of mass"}}, S_FALSE, {-1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each case, because the previous pass ended by switching the option off.
    KOVStepOptions::CreateCurrentOptions()->SetAssemblyPropertiesRequested(1);
    KOVIExchangeValidationProperties_var vp(Root(c.edits));
    ASSERT_TRUE(vp);
    // No case yields -1 as a real coordinate. For two coordinates the call still answers S_OK, so
    // only these unchanged values show that nothing was written.
    double x = -1, y = -1, z = -1;
    EXPECT_EQ(vp->GetVPFromNode(nullptr, VP::NotionalSolidsCentroid, x, y, z), c.hr);
    // Metres are converted in floating point, so the result is compared with a tolerance and not
    // for equality.
    EXPECT_NEAR(x, c.centroid[0], 1e-9);
    EXPECT_NEAR(y, c.centroid[1], 1e-9);
    EXPECT_NEAR(z, c.centroid[2], 1e-9);
    int children = -1;
    // The edits touch only the centroid, its units and the view, so the child count has to be the
    // same in every case, also where the centroid is not answered.
    EXPECT_EQ(vp->GetVPFromNode(nullptr, VP::ChildCount, children), S_OK);
    EXPECT_EQ(children, 2);
    // Without the option the properties are not asked for.
    KOVStepOptions::CreateCurrentOptions()->SetAssemblyPropertiesRequested(0);
    // The same object answered a moment ago, so the option is looked up at each question and not
    // fixed when the document is loaded.
    EXPECT_EQ(vp->GetVPFromNode(nullptr, VP::ChildCount, children), E_NOTIMPL);
    EXPECT_EQ(vp->GetVPFromNode(nullptr, VP::NotionalSolidsCentroid, x, y, z), E_NOTIMPL);
  }
}

TEST_F(XmlPdmTest, InstanceOwnersPropertiesAndDates) {
  KOVIExchangeProduct_var root = Root();
  // The first instance carries owners, properties and an effectivity. The second has none of the
  // owners and effectivities, and serves as the counterpart for the failing or empty answers.
  KOVIExchangeProductInstance_var left = Instance(root, 1), right = Instance(root, 2);
  KOVIExchangePLMObject_var plm(left);
  KOVListValKOVUnicodeString names, values;
  EXPECT_EQ(plm->GetOwnerInformation(names, values), S_OK);
  EXPECT_EQ(Of(names), (Texts{"Role", "Person", "Organization"}));
  EXPECT_EQ(Of(values), (Texts{"checker", "jsmith", "ACME"}));
  EXPECT_EQ(KOVIExchangePLMObject_var(right)->GetOwnerInformation(names, values), E_FAIL);

  KOVIExchangeUserProperties_var user(left);
  KOVListValKOVUnicodeString n, v, t, w, u;
  EXPECT_EQ(user->GetUserProperties(n, v, t, w, u), S_OK);
  EXPECT_EQ(Of(n), (Texts{"torque", "workshop note"}));
  EXPECT_EQ(Of(v), (Texts{"12 Nm", "hand tight first"}));
  // Values of an instance stay text: "12 Nm" is not split into a number and a unit, unlike the
  // typed properties of a product.
  EXPECT_EQ(Of(t), (Texts{"string", "string"}));

  KOVIExchangeProductLifeCycle_var life(left);
  KOVUnicodeString text;
  EXPECT_EQ(life->GetProductName(text), S_OK);
  EXPECT_EQ(text.str(), "BOLT.1");
  EXPECT_EQ(life->GetCreationDate(text), E_FAIL);
  const Identifiers ids = Read([&](auto& a, auto& b, auto& c) { return life->GetVersionIdentifiers(a, b, c); });
  // An instance has no version identifier of its own, so the mapping entry stands alone. It is
  // answered although this test creates no assembly mapping, which a product's version needs for
  // the same entry.
  EXPECT_EQ(ids.roles, Texts{"InternalMapping"});
  int rank = 0;
  EXPECT_EQ(life->GetVersionRank(rank), E_NOTIMPL);
  // Without dates, an occurrence under effectivity is dated by the question.
  ScopedEnv tz("TZ", "UTC0");
  // Makes the C library take up the changed TZ, so that the fixed clock is written out as UTC on a
  // machine in any time zone.
  tzset();
  // The answer is the time of the question, so the clock is frozen to make it comparable as text.
  KOVTime::SetClockForTests(1714571100);  // 2024-05-01 13:45:00 UTC
  EXPECT_EQ(life->GetModificationDate(text), S_OK);
  EXPECT_EQ(text.str(), "2024-05-01T13:45:00");
  // The second occurrence has neither dates nor an effectivity, so the current time is not used
  // for it and the call fails.
  EXPECT_EQ(KOVIExchangeProductLifeCycle_var(right)->GetModificationDate(text), E_FAIL);
  // The clock setting is shared by the whole process and Reset leaves it alone; without this line
  // later tests would keep the frozen time.
  KOVTime::SetClockForTests(std::nullopt);
}

namespace {

// One effectivity element as text: kind, context, bounds or operator, then its parameters in brackets.
std::string Describe(const KOVIExchangeEffectivityElement_var& element) {
  // Conditions hold further elements, so the function calls itself for their parameters. It has no
  // depth limit and relies on the answered elements forming a tree without cycles.
  KOVIExchangeEffectivityElement::Kind kind{};
  int indication = 0;
  KOVUnicodeString context;
  element->GetKind(kind);
  element->GetIndication(indication);
  element->GetContext(context);
  std::string out = std::to_string(indication) + ":" + context.str() + ":";
  KOVUnicodeString start, end;
  switch (kind) {
    case KOVIExchangeEffectivityElement::SerialKind:
    case KOVIExchangeEffectivityElement::DateIntervalKind:
      element->GetStart(start);
      element->GetEnd(end);
      // A bound that is not set is an empty text, so an open range ends in the dots, as in "serial
      // 100..".
      return out + (kind == KOVIExchangeEffectivityElement::SerialKind ? "serial " : "dates ") + start.str() + ".." +
             end.str();
    case KOVIExchangeEffectivityElement::VariabilityKind: {
      KOVExchangeVariabilityEffectivityInfos infos;
      element->GetVariabilityEffectivityInfos(infos);
      // Only the first variant is written. With at(0) an empty list throws and fails the test
      // instead of reading outside the vector.
      return out + "variant " + std::to_string(infos.mode) + " " + Of(infos.variantIds).at(0) + "/" +
             infos.categoryId.str();
    }
    case KOVIExchangeEffectivityElement::ConditionKind: {
      int op = 0;
      element->GetConditionOperator(op);
      KOVListValKOVIExchangeEffectivityElement_var parameters;
      element->GetConditionParameters(parameters);
      out += "condition " + std::to_string(op) + " [";
      for (int i = 1; i <= parameters.Size(); ++i) out += (i > 1 ? ", " : "") + Describe(parameters[i]);
      return out + "]";
    }
  }
  // Reached by a kind that has no case above; the question mark then shows up as a difference in
  // the compared text.
  return out + "?";
}

}  // namespace

TEST_F(XmlPdmTest, EffectivitiesOnlyWithConfigurations) {
  KOVIExchangeProduct_var root = Root();
  KOVIExchangeEffectivity_var effectivity(Instance(root, 1));
  ASSERT_TRUE(effectivity);
  KOVListValKOVIExchangeEffectivityElement_var list;
  {
    // Unset explicitly, so that the result does not depend on the environment in which the tests
    // are started.
    ScopedEnv off("STEPPDM_Configuration", nullptr);
    EXPECT_EQ(effectivity->GetEffectivities(list), E_NOTIMPL);
    EXPECT_EQ(list.Size(), 0);
  }
  // Stays in force to the end of the test. The effectivity object is the one that just answered
  // E_NOTIMPL, so the variable is read at each call.
  ScopedEnv on("STEPPDM_Configuration", "1");
  KOVResetExchangeErr();
  EXPECT_EQ(effectivity->GetEffectivities(list), S_OK);
  Texts described;
  for (const auto& element : list) described.push_back(Describe(element));
  // Comparing the full texts checks order, nesting and parameters at once. The second and third
  // element have no context of their own and the file has no product concept to supply one, hence
  // the empty place between the colons.
  EXPECT_EQ(described,
            (Texts{"1:line 1:serial 100..",
                   // The end is no date: reported with its text, left unset.
                   "1::dates 2024-01-01T00:00:00..",
                   // The OR that holds the AND it sits in leaves that cycle out; the unknown operator gives nothing.
                   "1::condition 2 [1::variant 1 LHD/steering, 1::variant 1 V8/, 1::condition 4 [1::condition 3 "
                   "[1::variant 1 V8/]]]"}));
  const auto notIso = DateMessages();
  // Exactly one message: the open end of the serial range is simply absent and reports nothing;
  // only the unreadable date does.
  ASSERT_EQ(notIso.size(), 1u);
  EXPECT_NE(notIso[0].text.find("\"soon\""), std::string::npos) << notIso[0].text;
  // An occurrence without effectivity: none, and the list is appended to.
  EXPECT_EQ(KOVIExchangeEffectivity_var(Instance(root, 2))->GetEffectivities(list), S_OK);
  // Three elements from the first occurrence plus none from the second; a call that cleared the
  // list would leave 0.
  EXPECT_EQ(list.Size(), 3);
}

TEST_F(XmlPdmTest, DocumentHeaderFromTheTreeElseFromItsFile) {
  KOVIExchangeProduct_var bolt = Bolt(Root());
  KOVIExchangeInputDocument_var document;
  ASSERT_EQ(bolt->GetDocument(document), S_OK);
  KOVIExchangeDocumentHeaderInfo_var header(document);
  ASSERT_TRUE(header);
  KOVUnicodeString text;
  EXPECT_EQ(header->GetDocumentFileName(text), S_OK);
  EXPECT_EQ(text.str(), "bolt.stp");
  EXPECT_EQ(header->GetDocumentPartNumber(text), S_OK);
  EXPECT_EQ(text.str(), "BOLT-DOC");
  EXPECT_EQ(header->GetDocumentRevision(text), S_OK);
  EXPECT_EQ(text.str(), "C.2");
  EXPECT_EQ(header->GetDocumentDescription(text), S_OK);
  EXPECT_EQ(text.str(), "bolt geometry");
  // Not in the tree: the Part 21 file's own header answers.
  EXPECT_EQ(header->GetDocumentSourceSystem(text), S_OK);
  // This value comes from opening bolt.stp, the file that the document refers to. The next test
  // points the document at a missing file and the same question fails.
  EXPECT_EQ(text.str(), "Test CAD 1");
  int type = -1;
  EXPECT_EQ(header->GetDocumentType(type), S_OK);
  EXPECT_EQ(type, 0);
  KOVListValKOVUnicodeString names, values;
  EXPECT_EQ(header->GetDocumentUserAttributes(names, values), S_OK);
  EXPECT_EQ(Of(names), Texts{"Format"});
  EXPECT_EQ(Of(values), Texts{"AP214"});

  KOVIExchangePLMObject_var plm(document);
  // The lists still hold the "Format" attribute and are emptied, so that only the owner's answer
  // is compared.
  names.RemoveAll();
  values.RemoveAll();
  EXPECT_EQ(plm->GetOwnerInformation(names, values), S_OK);
  EXPECT_EQ(Of(values), (Texts{"checker", "jsmith", "ACME", "Hermes"}));
  KOVIExchangePLMProperties_var properties(document);
  KOVListValKOVUnicodeString t;
  EXPECT_EQ(properties->GetPLMObjectAttributes(names, values, t), S_OK);
  // The list held the owner names until this call. A single name afterwards shows that the call
  // replaces the contents and does not append to them.
  EXPECT_EQ(Of(names), Texts{"Checked"});

  KOVIExchangeProductLifeCycle_var life(document);
  EXPECT_EQ(life->GetProductName(text), S_OK);
  EXPECT_EQ(text.str(), "bolt.stp");
  int rank = 0;
  EXPECT_EQ(life->GetVersionRank(rank), S_OK);
  // The revision "C.2" is ranked by its leading part alone, and C is the third letter.
  EXPECT_EQ(rank, 3);
  EXPECT_EQ(life->GetApprovalStatus(text), S_OK);
  EXPECT_EQ(text.str(), "IN_WORK");
  EXPECT_EQ(life->GetCreationDate(text), E_FAIL);
  EXPECT_EQ(life->GetModificationDate(text), E_NOTIMPL);
  const Identifiers version = Read([&](auto& a, auto& b, auto& c) { return life->GetVersionIdentifiers(a, b, c); });
  // Documents fall back as parts do: without an identifier of its own, the version is answered by
  // its id, with the number of the document as context and S_FALSE as result.
  EXPECT_EQ(version.hr, S_FALSE);
  EXPECT_EQ(version.values, Texts{"C.2"});
  EXPECT_EQ(version.contexts, Texts{"BOLT-DOC"});
  const Identifiers product = Read([&](auto& a, auto& b, auto& c) { return life->GetProductIdentifiers(a, b, c); });
  EXPECT_EQ(product.values, Texts{"BOLT-DOC"});
  EXPECT_EQ(product.contexts, Texts{"ACME"});
}

TEST_F(XmlPdmTest, DocumentTypesAndAnswersWithoutItsFile) {
  // The text to be replaced, exactly as it stands in the input file. The first part of the test
  // swaps in other types, the second removes the element.
  const std::string geometry = "<DocumentTypes><ClassString>geometry</ClassString></DocumentTypes>";
  const struct {
    const char* types;
    int type;
  } cases[] = {{"primary geometry", 0}, {"secondary geometry", 0}, {"drawing", 3}, {"NC data", 3}, {"our own kind", 3}};
  // A type text of the user's own is answered with 3 and S_OK, just like a drawing. Only an absent
  // type, tested after the loop, makes the question fail.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.types);
    KOVIExchangeProductDocuments_var documents(Bolt(Root({{geometry, std::string("<DocumentTypes><ClassString>") +
                                                                        c.types + "</ClassString></DocumentTypes>"}})));
    KOVListValKOVIExchangeInputDocument_var list;
    ASSERT_EQ(documents->GetDocuments(list), S_OK);
    int type = -1;
    EXPECT_EQ(KOVIExchangeDocumentHeaderInfo_var(list[1])->GetDocumentType(type), S_OK);
    EXPECT_EQ(type, c.type);
  }
  // A document whose file is missing and that names neither a type nor a file name: those are not answered,
  // what the tree holds still is.
  KOVIExchangeProductDocuments_var documents(
      Bolt(Root({{geometry, ""},
                 {"<Name><CharacterString>bolt.stp</CharacterString></Name>", ""},
                 {"<Id id=\"bolt.stp\"/>", "<Id id=\"missing.stp\"/>"}})));
  KOVListValKOVIExchangeInputDocument_var list;
  ASSERT_EQ(documents->GetDocuments(list), S_OK);
  KOVIExchangeDocumentHeaderInfo_var header(list[1]);
  int type = -1;
  KOVUnicodeString text;
  // The failing call leaves the caller's value alone, which the check for -1 below confirms.
  EXPECT_EQ(header->GetDocumentType(type), E_FAIL);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(header->GetDocumentFileName(text), E_FAIL);
  EXPECT_EQ(header->GetDocumentSourceSystem(text), E_FAIL);
  // The revision and the "Format" attribute are held by the XML tree, so the missing file does not
  // affect them.
  EXPECT_EQ(header->GetDocumentRevision(text), S_OK);
  EXPECT_EQ(text.str(), "C.2");
  KOVListValKOVUnicodeString names, values;
  EXPECT_EQ(header->GetDocumentUserAttributes(names, values), S_OK);
  EXPECT_EQ(Of(names), Texts{"Format"});
}

namespace {

// Part number and version of every product below the product (the synthetic root of several roots has none).
void CollectIdentification(const KOVIExchangeProduct_var& product, std::map<std::string, std::string>& out,
                           int& withProperties, int depth) {
  // Limits the descent, so a structure that contains itself ends in a failure and not in endless
  // recursion. ASSERT returns from this call only; the callers go on with their other children.
  ASSERT_LT(depth, 16);
  KOVIExchangeProductLifeCycle_var life(product);
  ASSERT_TRUE(life);
  const Identifiers ids = Read([&](auto& v, auto& r, auto& c) { return life->GetProductIdentifiers(v, r, c); });
  KOVUnicodeString version;
  // SUCCEEDED also accepts S_FALSE, so fallback identifiers count. The synthetic root fails here
  // and adds no entry, but its children are still visited.
  if (SUCCEEDED(ids.hr)) {
    EXPECT_FALSE(ids.values.empty());
    // The first identifier is the key, so parts that share a number, or one part reached through
    // several instances, leave a single entry with the version read last. A version without an id
    // is kept as an empty text.
    if (!ids.values.empty()) out[ids.values[0]] = SUCCEEDED(life->GetVersionId(version)) ? version.str() : "";
  }
  KOVListValKOVUnicodeString n, v, t, w, u;
  if (KOVIExchangeUserProperties_var(product)->GetUserProperties(n, v, t, w, u) == S_OK) ++withProperties;
  KOVListValKOVIExchangeProductInstance_var list;
  product->GetInstanceList(list);
  for (const auto& instance : list) {
    KOVIExchangeProduct_var child;
    if (instance->GetReferenceProduct(child) == S_OK) CollectIdentification(child, out, withProperties, depth + 1);
  }
}

}  // namespace

TEST_F(XmlPdmTest, CorpusHarnessFilesGivePartNumbersAndVersions) {
  const fs::path folder = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "xml";
  // The listed parts are a sample, while the count covers all distinct numbers. In the second file
  // the two parts numbered "xxx" fall together, which leaves "RG 58", "xxx" and "BNC-Assembly": 3.
  const struct {
    const char* file;
    std::map<std::string, std::string> some;  // part number -> version
    size_t parts;
  } cases[] = {
      {"HarnessExample_Flat-ap242.xml", {{"8660-249", "Version 1"}, {"TM2PB", "Version 1"}, {"Part_H1", ""}}, 18},
      // Two parts share the number "xxx"; the assembly's version has an empty id, which names no version.
      {"BNC_MultiConnection.xml", {{"RG 58", "Version 1"}, {"xxx", "Version 1"}, {"BNC-Assembly", ""}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Skipping returns from the whole test, so the first absent file also ends the loop for those
    // after it.
    if (!fs::is_regular_file(folder / c.file)) GTEST_SKIP() << "corpus not present";
    // Root reads a fixed name, so the corpus file takes its place in the test's own copy of the
    // directory; the shared input stays as it is.
    fs::copy_file(folder / c.file, _dir / "pdm.stpx", fs::copy_options::overwrite_existing);
    KOVIExchangeProduct_var root = Root();
    ASSERT_TRUE(root);
    std::map<std::string, std::string> found;
    int withProperties = 0;
    CollectIdentification(root, found, withProperties, 0);
    EXPECT_EQ(found.size(), c.parts) << ::testing::PrintToString(found);
    // Looking up a number with the brackets inserts it when absent, so the size of the map has to
    // be compared before this loop.
    for (const auto& [number, version] : c.some) EXPECT_EQ(found[number], version) << number;
    // The files state no property values: none is invented.
    EXPECT_EQ(withProperties, 0);
  }
}

TEST_F(XmlPdmTest, TheSyntheticRootStatesNothing) {
  // The handle is of the class itself and not of one interface, so methods from all of its
  // interfaces can be called on it directly. No document is opened.
  KOVVar<KOVStepXMLProduct> root;
  root.Attach(KOVStepXMLProduct::GetOrCreateXMLProduct(nullptr));
  ASSERT_TRUE(root);
  KOVListValKOVUnicodeString a, b, c, d, e;
  KOVUnicodeString text;
  int number = 0;
  double x = 0, y = 0, z = 0;
  // With the option off, the validation properties would answer E_NOTIMPL. Switched on, the two
  // questions below get as far as finding no data and give E_FAIL.
  KOVStepOptions::CreateCurrentOptions()->SetAssemblyPropertiesRequested(1);
  using VP = KOVIExchangeValidationProperties;
  // The calls run in the order of the rows while the list is built, and they share the output
  // lists. The check for empty lists at the end therefore covers all of the rows that use them.
  const std::vector<std::pair<const char*, HRESULT>> answers = {
      {"owners", root->GetOwnerInformation(a, b)},
      {"PLM attributes", root->GetPLMObjectAttributes(a, b, c)},
      {"PLM type", root->GetPLMObjectType(text, a)},
      {"user properties", root->GetUserProperties(a, b, c, d, e)},
      {"version identifiers", root->GetVersionIdentifiers(a, b, c)},
      {"product identifiers", root->GetProductIdentifiers(a, b, c)},
      {"product name", root->GetProductName(text)},
      {"version id", root->GetVersionId(text)},
      {"version rank", root->GetVersionRank(number)},
      {"creation date", root->GetCreationDate(text)},
      {"modification date", root->GetModificationDate(text)},
      {"approval", root->GetApprovalStatus(text)},
      {"life-cycle attributes", root->GetLifeCycleAttributes(a, b)},
      {"children", root->GetVPFromNode(nullptr, VP::ChildCount, number)},
      {"centroid", root->GetVPFromNode(nullptr, VP::NotionalSolidsCentroid, x, y, z)},
  };
  for (const auto& [what, hr] : answers) EXPECT_EQ(hr, E_FAIL) << what;
  // The solid volume is not supported as a question at all, so it differs from the rows above even
  // with the option on.
  EXPECT_EQ(root->GetVPFromNode(nullptr, VP::SolidVolume, x), E_NOTIMPL);
  EXPECT_TRUE(a.IsEmpty() && b.IsEmpty() && c.IsEmpty());
}

TEST_F(XmlPdmTest, DatesAfterOtherAssignmentsAreRead) {
  // Must equal the element in the input file, because it is first cut out by exact match and then
  // put back behind the approval.
  const std::string update =
      "<DateTimeAssignment uid=\"dta3\"><AssignedDate>2024-06-02T08:00:00</AssignedDate><Role><ClassString>update"
      "</ClassString></Role></DateTimeAssignment>";
  const std::string approval = "<ApprovalAssignment uid=\"apa1\"><AssignedApproval uidRef=\"appr_released\"/></ApprovalAssignment>";
  // The update date after the approval makes a second date container.
  KOVIExchangeProductLifeCycle_var life(Root({{update, ""}, {approval, approval + update}}));
  KOVUnicodeString text;
  EXPECT_EQ(life->GetModificationDate(text), S_OK);
  EXPECT_EQ(text.str(), "2024-06-02T08:00:00");
  // The creation date stayed in the first container while the update moved to the second, so both
  // have to be searched for the two questions to succeed.
  EXPECT_EQ(life->GetCreationDate(text), S_OK);
  EXPECT_EQ(text.str(), "2024-05-01T13:45:00");
}

TEST_F(XmlPdmTest, EffectivitiesWithoutContextTakeTheFilesProductConcept) {
  // Without this variable the effectivities answer E_NOTIMPL and there would be no contexts to
  // compare.
  ScopedEnv on("STEPPDM_Configuration", "1");
  // Inserted in front of the first part by replacing that part's opening tag with the concept
  // followed by the same tag. The context answered is the text of its Id, "CONCEPT-1", not its
  // uid.
  const std::string productConcept = "<ProductConcept uid=\"pc_test\"><Id id=\"CONCEPT-1\"/></ProductConcept>";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    Texts contexts;  // the serial effectivity names its own context
  } cases[] = {
      {"the file's first product concept", {{"<Part uid=\"p_asm\">", productConcept + "<Part uid=\"p_asm\">"}},
       {"line 1", "CONCEPT-1", "CONCEPT-1"}},
      {"no product concept", {}, {"line 1", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KOVIExchangeProduct_var root = Root(c.edits);
    ASSERT_TRUE(root);
    KOVListValKOVIExchangeEffectivityElement_var list;
    ASSERT_EQ(KOVIExchangeEffectivity_var(Instance(root, 1))->GetEffectivities(list), S_OK);
    ASSERT_EQ(list.Size(), 3);
    Texts contexts;
    for (const auto& element : list) {
      KOVUnicodeString context;
      element->GetContext(context);
      contexts.push_back(context.str());
    }
    EXPECT_EQ(contexts, c.contexts);
  }
}
