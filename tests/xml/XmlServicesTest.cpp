// The readers of recurring AP242 XML patterns, one table per reader, over small trees parsed from fixtures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "KOVExchangeErr.h"
#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"
#include "XmlTreeSupport.h"

namespace fs = std::filesystem;
using namespace xmltest;
using S = KOVStepXMLServices;

namespace {
// RAVELIN_FIXTURES must expand to a string literal that the build supplies; every fixture name
// given to Tree is resolved under this folder.
const fs::path kServices = fs::path(RAVELIN_FIXTURES) / "xml/services";

// A parsed fixture and its nodes by uid.
class Tree {
 public:
  // A failed parse is recorded with EXPECT, not ASSERT, so construction carries on and later
  // lookups add their own failures, which name the uid.
  explicit Tree(const std::string& name) : _parsed(ParseFile((kServices / name).string())) {
    EXPECT_EQ(_parsed.hr, S_OK) << name;
    _parsed.reader->GetNodeContainer(_container);
  }
  // Looks a node up by uid. A missing uid fails the running test but still returns null, so the
  // reader under test is then called with null and its result code may differ too. The first
  // reported uid is the one to look at.
  KOVStepXMLNode* operator[](const std::string& uid) const {
    KOVStepXMLNode* node = _container ? _container->FindNode(uid) : nullptr;
    EXPECT_NE(node, nullptr) << uid;
    return node;
  }
  // Needs a filled container: unlike operator[], it dereferences the container without a check.
  KOVStepXMLNode* Root() const { return _container->GetRootNode(); }

 private:
  // Declared before the container, so it is destroyed after it: members go in reverse order, and
  // the container handle is released while the reader still exists.
  Parsed _parsed;
  KOVVar<KOVStepXMLNodeContainer> _container;
};

// Sets an environment variable for one case and restores its absence afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, bool set) : _name(name) {
    if (set)
      setenv(name, "", 1);
    else
      unsetenv(name);
  }
  // Unsets the variable whatever it held before, so a value exported in the shell running the
  // tests is lost after the first case that touches it.
  ~ScopedEnv() { unsetenv(_name); }

 private:
  // Holds the caller's pointer without copying the text, so the name must outlive the object. The
  // tests pass string literals.
  const char* _name;
};

// Flattens records to [id|role|context|kind] so that a whole result compares as one string, order
// and count included. An identifier without a context kind ends in "|]", as in [X|identification
// information|DEF|].
std::string Records(const std::vector<KOVStepXMLIdentifierRecord>& records) {
  std::string out;
  for (const auto& r : records)
    out += "[" + r.id.str() + "|" + r.role.str() + "|" + r.context.str() + "|" + r.contextKind.str() + "]";
  return out;
}

// The separators are written even for empty fields, so a plain integer gives "count=42:integer::"
// while a value with a unit gives "span=3:foot:3 foot:foot".
std::string Text(const KOVDXProperty& p) {
  return p.GetName().str() + "=" + p.GetValue().str() + ":" + p.GetValueType().str() + ":" +
         p.GetValueWithUnit().str() + ":" + p.GetUnitName().str();
}

// Writes a group as {name record record}. A group with an empty name therefore starts with "{ ",
// as in "{ c=3:string::}", and a group without records would show as {name}.
std::string Groups(const KOVStepXMLPropertyGroups& groups) {
  std::string out;
  for (const auto& [name, records] : groups) {
    out += '{';
    out += name.str();
    for (const auto& record : records) {
      out += ' ';
      out += Text(record);
    }
    out += '}';
  }
  return out;
}

// The reader follows child names from a start node. The table separates two kinds of failure: a
// step that can't be followed, or a null start, gives E_FAIL and nulls the out node, while an
// empty path is a bad argument and leaves the out node alone.
TEST(XmlServices, GetNodeByPath) {
  Tree t("paths.stpx");
  struct Case {
    const char* start;
    std::vector<KOVDXUnicodeString> path;
    HRESULT hr;
    const char* found;  // uid, "" for null, "untouched" when the out node keeps its value
  };
  const std::vector<Case> cases = {
      {"view_m", {"DefiningGeometry", "ContextOfItems"}, S_OK, "c_m"},
      {"view_m", {"Missing"}, E_FAIL, ""},
      {"view_m", {"Missing", "ContextOfItems"}, E_FAIL, ""},
      {"view_m", {}, E_INVALIDARG, "untouched"},
      {nullptr, {"DefiningGeometry"}, E_FAIL, ""},
  };
  // The root serves as a start value that none of the expected results name, so an out node left
  // alone can be told from one set to null.
  KOVStepXMLNode* const sentinel = t.Root();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start ? c.start : "null") + " / " + std::to_string(c.path.size()));
    KOVStepXMLNode* out = sentinel;
    // The null start is chosen here because a null uid can't be passed to the lookup, which takes
    // a std::string.
    EXPECT_EQ(S::GetNodeByPath(c.start ? t[c.start] : nullptr, c.path, out), c.hr);
    std::string found = out == sentinel ? "untouched" : out ? out->uid.str() : "";
    EXPECT_EQ(found, c.found);
  }
}

// Pins how the default role decides the result code. Two identifiers in the default role give
// E_UNEXPECTED with just the first kept; identifiers without the default role give S_FALSE, which
// still counts as success under SUCCEEDED, so callers must compare the code to notice it.
TEST(XmlServices, ReadIdentifiers) {
  Tree t("identifiers.stpx");
  struct Case {
    const char* node;
    const char* defaultRole;
    HRESULT hr;
    const char* records;
  };
  const std::vector<Case> cases = {
      {"exchange_and_unique", "identification information", S_OK,
       "[A|identification information|ACME|Organization][B|exchange identification information|DEF|]"},
      {"no_ids", "identification information", E_FAIL, ""},
      {"two_defaults", "identification information", E_UNEXPECTED, "[X|identification information|DEF|]"},
      {"null_in_org", "identification information", S_OK, "[/NULL|identification information|DEF|Organization]"},
      {"custom_roles", "identification information", S_FALSE, "[C1|part number|DEF|]"},
      {"no_container", "identification information", E_FAIL, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    // Starts with one blank record, which would show up as "[|||]" in the text. The E_FAIL rows
    // expect empty text, so the reader has to clear the list even when it fails.
    std::vector<KOVStepXMLIdentifierRecord> records(1);
    EXPECT_EQ(S::ReadIdentifiers(t[c.node], records, c.defaultRole, "DEF"), c.hr);
    EXPECT_EQ(Records(records), c.records);
  }
}

// Runs three readers that reduce a node's identifiers to one value. ReadIdentification is stricter
// than ReadIdentifiers: custom_roles is S_FALSE with a record there but E_FAIL here, and
// two_defaults yields no value. Where an exchange identification exists it wins, so
// exchange_and_unique gives B and not A.
TEST(XmlServices, IdentificationAndIdentifierValues) {
  Tree t("identifiers.stpx");
  struct Case {
    const char* node;
    const char* reader;  // "identification", "context" or an attribute name for ReadIdentifierValue
    HRESULT hr;
    const char* value;
  };
  const std::vector<Case> cases = {
      {"exchange_and_unique", "identification", S_OK, "B"},
      {"ordinary_two", "identification", S_OK, "E1"},
      {"custom_roles", "identification", E_FAIL, ""},
      {"two_defaults", "identification", E_UNEXPECTED, ""},
      {"identifier_context", "context", S_OK, "IC"},
      {"ordinary_two", "context", E_FAIL, ""},
      {"identifier_context", "Id", S_OK, "IC"},
      {"ordinary_two", "Id", S_OK, "E1"},
      {"any_id", "Id", E_FAIL, ""},
      {"version", "VersionId", S_OK, "V7"},
      {"no_container", "Id", E_FAIL, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.reader);
    // Both are new for each case, so an empty expected value can't be met or missed because of an
    // earlier row. The role is passed to ReadIdentification but not compared.
    KOVUnicodeString role, value;
    const std::string reader = c.reader;
    HRESULT hr = reader == "identification" ? S::ReadIdentification(t[c.node], role, value)
                 : reader == "context"      ? S::ReadIdentifierWithIdentifierContext(t[c.node], value)
                                            : S::ReadIdentifierValue(t[c.node], c.reader, value);
    EXPECT_EQ(hr, c.hr);
    EXPECT_EQ(value.str(), c.value);
  }
}

// ReadIdentifierIds collects ids without judging roles, so two_defaults, an error for
// ReadIdentifiers, succeeds here with both X and Y.
TEST(XmlServices, IdentifierIdsAndExchangeContext) {
  Tree t("identifiers.stpx");
  // The seeded entry shows that ids are added to the set, unlike the record readers, which replace
  // what their list held.
  std::multiset<KOVUnicodeString> ids = {"kept"};
  EXPECT_EQ(S::ReadIdentifierIds(t["two_defaults"], ids), S_OK);
  EXPECT_EQ(ids, (std::multiset<KOVUnicodeString>{"X", "Y", "kept"}));
  std::multiset<KOVUnicodeString> none;
  EXPECT_EQ(S::ReadIdentifierIds(t["no_container"], none), E_FAIL);
  // The same node fails in ReadIdentifiers, yet here it succeeds and adds two empty entries. A
  // multiset is needed to see both, as a set would merge them.
  std::multiset<KOVUnicodeString> empties;
  EXPECT_EQ(S::ReadIdentifierIds(t["no_ids"], empties), S_OK);
  EXPECT_EQ(empties.count(""), 2u);

  KOVUnicodeString context = "old";
  EXPECT_EQ(S::ReadExchangeContextId(t.Root(), context), S_OK);
  EXPECT_EQ(context.str(), "FILE-CTX");
  // The context still holds FILE-CTX from the call above, so the null check that follows proves
  // that a failing read clears it.
  EXPECT_EQ(S::ReadExchangeContextId(t["no_container"], context), E_FAIL);
  EXPECT_TRUE(context.IsNull());
}

// Reads the same nodes as records and as a customized type. The customized type needs exactly one
// matching record: two_customized has X and Y, so it fails and leaves the output as it was instead
// of picking one.
TEST(XmlServices, Classifications) {
  Tree t("identifiers.stpx");
  struct Case {
    const char* node;
    HRESULT hr;
    const char* records;
    HRESULT customizedHr;
    const char* customized;
  };
  const std::vector<Case> cases = {
      {"classified", S_OK, "[bracket|customized type][reference|]", S_OK, "bracket"},
      {"direct_classification", S_OK, "[partial structure|]", E_FAIL, "unchanged"},
      {"two_customized", S_OK, "[X|customized type][Y|customized type]", E_FAIL, "unchanged"},
      {"no_container", E_FAIL, "", E_FAIL, "unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    std::vector<KOVStepXMLClassificationRecord> records;
    EXPECT_EQ(S::ReadClassifications(t[c.node], records), c.hr);
    std::string text;
    for (const auto& r : records) text += "[" + r.classText.str() + "|" + r.classification.str() + "]";
    EXPECT_EQ(text, c.records);
    KOVUnicodeString type = "unchanged";
    EXPECT_EQ(S::ReadCustomizedType(t[c.node], type), c.customizedHr);
    EXPECT_EQ(type.str(), c.customized);
  }
  // The match ignores case and looks at the class text. "customized type" is refused although a
  // record of this node carries it, because there it is the classification of "bracket" and not a
  // class text.
  EXPECT_TRUE(S::IsClassifiedAs(t["classified"], "REFERENCE"));
  EXPECT_FALSE(S::IsClassifiedAs(t["classified"], "customized type"));
  EXPECT_FALSE(S::IsClassifiedAs(t["no_container"], "reference"));
}

// A reference or partial structure is honoured when the incremental setting is present. Without it
// the mode falls back to "full" with E_UNEXPECTED, which tells a refused request from S_FALSE,
// where the node asks for no special mode. The class text "partial structure" comes back with an
// underscore.
TEST(XmlServices, ReadImportMode) {
  Tree t("identifiers.stpx");
  struct Case {
    const char* node;
    bool incremental;
    HRESULT hr;
    const char* mode;
  };
  const std::vector<Case> cases = {
      {"classified", false, E_UNEXPECTED, "full"},       {"classified", true, S_OK, "reference"},
      {"direct_classification", false, E_UNEXPECTED, "full"},
      {"direct_classification", true, S_OK, "partial_structure"},
      {"no_container", true, S_FALSE, "full"},            {"two_customized", false, S_FALSE, "full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + (c.incremental ? " incremental" : ""));
    // Must be in place before the call below and lives for one pass of the loop, so a case can't
    // inherit the setting from the row before.
    ScopedEnv env("STEPPDM_IncrementalImport", c.incremental);
    KOVUnicodeString mode = "unset";
    EXPECT_EQ(S::ReadImportMode(t[c.node], mode), c.hr);
    EXPECT_EQ(mode.str(), c.mode);
  }
}

// Integers must fit a signed 64-bit value: 9223372036854775807 passes, and one more is accepted as
// a real but not as an integer. Spaces, a leading plus, hexadecimal floats and trailing text are
// refused, although C parsing functions such as strtod would take some of them. 1e400 is refused
// because it exceeds the range of a double.
TEST(XmlServices, TextsOfNumbers) {
  struct Case {
    const char* text;
    bool integer;
    bool real;
  };
  const std::vector<Case> cases = {
      {"-12", true, true},
      {"9223372036854775807", true, true},
      {"-9223372036854775808", true, true},
      {"9223372036854775808", false, true},
      {"+12", false, false},
      {" 12", false, false},
      {"12 ", false, false},
      {"1.0", false, true},
      {"-", false, false},
      {"", false, false},
      {"1.5e3", false, true},
      {"1E-3", false, true},
      {".5", false, true},
      {"5.", false, true},
      {"INF", false, true},
      {"-Infinity", false, true},
      {"nan", false, true},
      {"nan(1)", false, false},
      {"0x1p3", false, false},
      {"1e400", false, false},
      {"12.5mm", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(S::IsIntegerText(c.text), c.integer);
    EXPECT_EQ(S::IsRealText(c.text), c.real);
  }
}

// Puts the same nodes through different readers, since the readers differ in what they tolerate:
// "4.2" declared as an integer is E_UNEXPECTED when typed but a plain string when read as one.
// Metric units become base values with a quantity as type, whereas foot keeps its number, uses the
// unit as type and fills the combined text.
TEST(XmlServices, PropertyValueReaders) {
  Tree t("properties.stpx");
  struct Case {
    const char* node;
    const char* reader;  // "typed", "string", "unit", "list"
    HRESULT hr;
    const char* record;  // name=value:type:value with unit:unit name, or "kept" when untouched
  };
  const std::vector<Case> cases = {
      {"int42", "typed", S_OK, "count=42:integer::"},
      {"int4.2", "typed", E_UNEXPECTED, "kept"},
      {"booltrue", "typed", S_OK, "flag=true:boolean::"},
      {"boolyes", "typed", E_UNEXPECTED, "kept"},
      {"real", "typed", S_OK, "ratio=1.5e3:real::"},
      {"str12", "typed", S_OK, "text=12:string::"},
      {"other", "typed", E_FAIL, "kept"},
      {"values", "typed", E_INVALIDARG, "kept"},
      {"values", "string", E_INVALIDARG, "kept"},
      {"int4.2", "string", S_OK, "bad count=4.2:string::"},
      {"mm", "unit", S_OK, "length=0.0254:length::metre"},
      {"foot", "unit", S_OK, "span=3:foot:3 foot:foot"},
      {"kfoot", "unit", S_OK, "far=3:kilofoot:3 kilofoot:foot"},
      {"gram", "unit", S_OK, "mass=0.005:mass::gram"},
      {"intrep", "unit", S_OK, "n=7:integer::integer representation"},
      {"boolrep", "unit", S_OK, "b=1:string::boolean representation"},
      {"notnumber", "unit", E_FAIL, "kept"},
      {"int42", "unit", S_OK, "count=42:integer::"},
      {"list", "list", S_OK, "reals=1|||2|||3:list_real::"},
      {"mixed", "list", S_OK, "mixed=1|||3:list_real::"},
      {"emptylist", "list", E_FAIL, "kept"},
      {"int42", "list", E_FAIL, "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.reader);
    // A named property, so that a failing reader can be seen to leave its output untouched.
    KOVDXProperty property("kept", "", "");
    const std::string reader = c.reader;
    HRESULT hr = reader == "typed"    ? S::ReadTypedPropertyValue(t[c.node], property)
                 : reader == "string" ? S::ReadStringPropertyValue(t[c.node], property)
                 : reader == "unit"   ? S::ReadPropertyValueWithUnit(t[c.node], property)
                                      : S::ReadListPropertyValue(t[c.node], property);
    EXPECT_EQ(hr, c.hr);
    // For "kept" rows the name alone is compared, because Text would append its separators and
    // could not equal the bare word.
    EXPECT_EQ(std::string(c.record) == "kept" ? property.GetName().str() : Text(property), c.record);
  }
}

// With interpretation on, the type is derived from the text: "12" becomes an integer and "1.5e3" a
// real. The date setting holds back just the datetime type, so strdate stays a string. The stored
// type is checked, not the value.
TEST(XmlServices, StringValuesInterpretedUnderTheSetting) {
  Tree t("properties.stpx");
  struct Case {
    const char* node;
    bool interpret;
    bool dateAsString;
    const char* type;
  };
  const std::vector<Case> cases = {
      {"str12", false, false, "string"},    {"str12", true, false, "integer"},
      {"real", true, false, "real"},        {"strdate", true, false, "datetime"},
      {"strdate", true, true, "string"},    {"booltrue", true, false, "boolean"},
      {"other", true, false, "string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + (c.interpret ? " interpreted" : "") + (c.dateAsString ? " dates as text" : ""));
    // Both guards are renewed in each pass, so the two settings vary independently from row to
    // row.
    ScopedEnv interpret("STEPPDM_InterpretStringValueType", c.interpret);
    ScopedEnv dates("STEPPDM_DateTimeAsString", c.dateAsString);
    KOVDXProperty property;
    EXPECT_EQ(S::ReadStringPropertyValue(t[c.node], property), S_OK);
    EXPECT_EQ(property.GetValueType().str(), c.type);
  }
}

// Groups come out with the unnamed group first. A filter drops single properties, and a group left
// with none disappears: under "customized PDM property" Project goes from the unnamed group and H
// vanishes with d. A filter that matches nothing is E_FAIL, not an empty success.
TEST(XmlServices, PropertyValueAssignments) {
  Tree t("properties.stpx");
  struct Case {
    const char* node;
    const char* filter;
    HRESULT hr;
    const char* groups;
  };
  const std::vector<Case> cases = {
      {"groups", "", S_OK,
       "{ Project=Apollo:string:: c=3:string::}{G a=1:string:: b=2:string::}{H d=4:string::}"},
      {"groups", "customized PDM property", S_OK, "{ c=3:string::}{G a=1:string:: b=2:string::}"},
      {"groups", "user defined attribute", E_FAIL, ""},
      {"int42", "", E_FAIL, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " / " + c.filter);
    // The stale group has to be gone in the failing rows too, since they expect empty text.
    KOVStepXMLPropertyGroups groups = {{KOVDXUnicodeString("stale"), {}}};
    EXPECT_EQ(S::ReadPropertyValueAssignments(t[c.node], c.filter, groups), c.hr);
    EXPECT_EQ(Groups(groups), c.groups);
  }
  // A list is read first and a value with a unit before a plain one.
  KOVStepXMLPropertyGroups values;
  // ASSERT stops the test here because the searches below mean nothing without a result. They use
  // find, so the order and the remaining content of the groups are left open.
  ASSERT_EQ(S::ReadPropertyValueAssignments(t["values"], "", values), S_OK);
  const std::string all = Groups(values);
  EXPECT_NE(all.find("reals=1|||2|||3:list_real"), std::string::npos);
  EXPECT_NE(all.find("length=0.0254:length::metre"), std::string::npos);
  // This value fails the typed read with E_UNEXPECTED, so its presence as a string shows that the
  // string reader is the last resort and the property is not lost.
  EXPECT_NE(all.find("bad count=4.2:string::"), std::string::npos);
  EXPECT_NE(all.find("bad length=long:string::"), std::string::npos);
}

TEST(XmlServices, PropertyDefinitionsValidationPropertiesAndProject) {
  Tree t("properties.stpx");
  std::map<KOVUnicodeString, KOVUnicodeString> definitions;
  EXPECT_EQ(S::ReadPropertyDefinitions(t["groups"], "customized PDM property", definitions), S_OK);
  // The result is flat: a comes from group G and c from the unnamed group, with no trace of
  // either. The property b, which ReadPropertyValueAssignments returns under the same filter, is
  // not part of it.
  EXPECT_EQ(definitions, (std::map<KOVUnicodeString, KOVUnicodeString>{{"a", "1"}, {"c", "3"}}));
  EXPECT_EQ(S::ReadPropertyDefinitions(nullptr, "x", definitions), E_FAIL);

  // The entry under 33 must survive, as validation properties are merged into the caller's map.
  // Null nodes are reported differently by the two readers: E_FAIL for definitions, E_INVALIDARG
  // here.
  std::map<int, KOVUnicodeString> numbers = {{33, "kept"}};
  EXPECT_EQ(S::ReadValidationProperties(t["kinematics"], numbers), S_OK);
  EXPECT_EQ(numbers, (std::map<int, KOVUnicodeString>{{33, "kept"}, {42, "4"}}));
  EXPECT_EQ(S::ReadValidationProperties(nullptr, numbers), E_INVALIDARG);

  struct Case {
    const char* node;
    HRESULT hr;
    const char* project;
  };
  for (const Case& c : {Case{"groups", S_OK, "Apollo"}, Case{"project_with_id", E_FAIL, ""}, Case{"values", E_FAIL, ""}}) {
    SCOPED_TRACE(c.node);
    // The old text must be gone after a failure, so a caller can't mistake an earlier project for
    // this node's.
    KOVUnicodeString project = "old";
    EXPECT_EQ(S::ReadProject(t[c.node], project), c.hr);
    EXPECT_EQ(project.str(), c.project);
  }
}

// Doubles are compared exactly, so the expected values carry the rounding of the calculation, as
// in 9.999999999999999e17 for the way to atto. Reordering the multiplications in the service can
// change the last digit and fail a row. Unknown or empty prefixes give the neutral factor 1.0.
TEST(XmlServices, PrefixFactorsAndConversions) {
  struct Case {
    const char* from;
    const char* to;
    double factor;
  };
  const std::vector<Case> factors = {
      {"milli", "SI system", 0.001},   {"SI system", "milli", 1000}, {"INCH", "milli", 0.0254 * 1000},
      {"kilo", "milli", 1e6},          {"", "SI system", 1.0},       {"milli", "", 1.0},
      {"micro", "micro", 1e6 * 1e-6}, {"atto", "SI system", 1e-18}, {"SI system", "atto", 9.999999999999999e17},
      {"inch", "inch", 1.0},           {"furlong", "milli", 1.0},
  };
  for (const auto& c : factors) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(S::GetPrefixFactor(c.from, c.to), c.factor);
  }
  // The linear factor is applied once per dimension: 2 square milli units are 2 * 0.001 * 0.001 =
  // 2e-06, and a centi cube is 0.01 to the third power.
  EXPECT_EQ(S::ConvertArea("milli", 2.0), 2e-06);
  EXPECT_EQ(S::ConvertVolume("centi", 1.0), 1.0000000000000002e-06);
  EXPECT_EQ(S::ConvertMass("kilo", 5.0), 5.0);
  // Two factors meet here: 0.001 for the prefix and 0.001 from grams to kilograms, so 5 becomes
  // about 5e-06. With "kilo" they cancel out.
  EXPECT_EQ(S::ConvertMass("milli", 5.0), 4.9999999999999996e-06);
  // Mass values are kilograms whatever the prefix, also without one.
  EXPECT_EQ(S::ConvertMass("", 5.0), 0.005);
  EXPECT_EQ(S::ConvertLinear("kilo", 2.0), 2000.0);

  struct Unit {
    const char* name;
    const char* quantity;
  };
  for (const Unit& u : {Unit{"kelvin", "temprtre"}, Unit{"candela", "lumen"}, Unit{"ampere", "courant"},
                        Unit{"cubic metre", "volume"}, Unit{"litre", nullptr}, Unit{"Metre", nullptr}}) {
    SCOPED_TRACE(u.name);
    // The lookup is case-sensitive, as "Metre" finds no row although "metre" is a known unit
    // elsewhere in these tests. A missing row is null and must be checked before its quantity is
    // read.
    const S::UnitRow* row = S::FindUnit(u.name);
    EXPECT_EQ(row ? std::string(row->quantity) : std::string("none"), u.quantity ? u.quantity : "none");
  }
}

// Looks for the prefix that applies to one unit in a node's context. A unit the context doesn't
// offer is E_FAIL with the output untouched, so a default set by the caller beforehand survives.
TEST(XmlServices, ReadUnitPrefix) {
  Tree t("paths.stpx");
  struct Case {
    const char* node;
    const char* unit;
    HRESULT hr;
    const char* prefix;
  };
  const std::vector<Case> cases = {
      {"view_inch", "metre", S_OK, "INCH"},     {"view_m", "metre", S_OK, "SI system"},
      {"view_default", "metre", S_OK, "milli"}, {"view_m", "radian", E_FAIL, "untouched"},
      {"view_default", "gram", E_FAIL, "untouched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.unit);
    KOVUnicodeString prefix = "untouched";
    KOVStepXMLNode* node = t[c.node];
    EXPECT_EQ(S::ReadUnitPrefix(node, c.unit, prefix), c.hr);
    EXPECT_EQ(prefix.str(), c.prefix);
  }
  KOVStepXMLNode* none = nullptr;
  KOVUnicodeString prefix;
  EXPECT_EQ(S::ReadUnitPrefix(none, "metre", prefix), E_FAIL);
}

// Covers three readers over one fixture. Approval texts are mapped to known statuses where
// possible, and an unknown one such as "frozen for ever" is passed through as it stands with S_OK.
TEST(XmlServices, DatesApprovalsAndOwners) {
  Tree t("dates.stpx");
  struct DateCase {
    const char* node;
    const char* role;
    HRESULT hr;
    const char* date;
    int notIsoMessages;
  };
  const std::vector<DateCase> dates = {
      {"dates", "creation", S_OK, "2024-05-01T13:45:00", 1},
      {"dates", "update", S_OK, "2024-06-02T08:00:00Z", 0},
      {"update_only", "creation", E_FAIL, "untouched", 0},
      {"nothing", "creation", E_FAIL, "untouched", 0},
  };
  for (const auto& c : dates) {
    SCOPED_TRACE(std::string(c.node) + " " + c.role);
    // The message list outlives a call, so it is emptied first; otherwise the count for "dates"
    // would leak into the following rows.
    KOVResetExchangeErr();
    KOVUnicodeString date = "untouched";
    EXPECT_EQ(S::ReadDate(t[c.node], c.role, date), c.hr);
    EXPECT_EQ(date.str(), c.date);
    int notIso = 0;
    for (const auto& m : GetExchangeErr()->GetMessages()) {
      // Counts just the messages that quote the unreadable date, so unrelated ones don't disturb
      // the result. Such a date is skipped with a severity 0 message naming d1, and the read still
      // succeeds with another date.
      if (m.text.find("yesterday") == std::string::npos) continue;
      ++notIso;
      EXPECT_EQ(m.severity, 0);
      EXPECT_NE(m.text.find("d1"), std::string::npos);
    }
    EXPECT_EQ(notIso, c.notIsoMessages);
  }
  KOVUnicodeString date;
  EXPECT_EQ(S::ReadDate(nullptr, "creation", date), E_INVALIDARG);
  // Leaves no messages behind for whatever runs next in this process.
  KOVResetExchangeErr();

  struct ApprovalCase {
    const char* node;
    HRESULT hr;
    const char* status;
  };
  for (const ApprovalCase& c : {ApprovalCase{"approval_status", S_OK, "REJECTED"},
                                ApprovalCase{"approval_class", S_OK, "RELEASED"},
                                ApprovalCase{"approval_other", S_OK, "frozen for ever"},
                                ApprovalCase{"nothing", E_FAIL, "untouched"}}) {
    SCOPED_TRACE(c.node);
    KOVUnicodeString status = "untouched";
    EXPECT_EQ(S::ReadApproval(t[c.node], status), c.hr);
    EXPECT_EQ(status.str(), c.status);
  }

  // The blank record has to be replaced by the two owners. The list is then reused for the failing
  // call, which must empty it. The second owner shows that a person without role or organization
  // is still reported.
  std::vector<KOVStepXMLOwnerRecord> owners(1);
  EXPECT_EQ(S::ReadOwners(t["owners"], owners), S_OK);
  std::string text;
  for (const auto& o : owners) text += "[" + o.personRole.str() + "|" + o.person.str() + "|" + o.organization.str() + "]";
  EXPECT_EQ(text, "[designer|Smith|ACME][|jd|]");
  EXPECT_EQ(S::ReadOwners(t["nothing"], owners), E_FAIL);
  EXPECT_TRUE(owners.empty());
}

// Three readers end in the same path logic but differ in what they report when there is no single
// answer: dd_two is a bad argument for the file reader, dv_two is E_FAIL for the document reader,
// and dv_bare is a bad argument for it.
TEST(XmlServices, FilePaths) {
  Tree t("paths.stpx");
  struct Case {
    const char* node;
    const char* reader;  // "item", "file", "document"
    HRESULT hr;
    const char* path;  // relative to the base folder when it does not start with '/'
  };
  const std::vector<Case> cases = {
      {"e_here", "item", S_OK, "part.stp"},
      {"e_sub", "item", S_OK, "geometry/parts/part.stp"},
      {"e_abs", "item", S_OK, "/data/cad/part.stp"},
      {"e_url", "item", S_OK, "http:/example.org/part.stp"},
      {"e_none", "item", E_FAIL, ""},
      {"f_sub", "file", S_OK, "geometry/parts/part.stp"},
      {"f_noitem", "file", E_FAIL, ""},
      {"dd_two", "file", E_INVALIDARG, ""},
      {"dv_first", "document", S_OK, "part.stp"},
      {"dv_two", "document", E_FAIL, ""},
      {"dv_bare", "document", E_INVALIDARG, ""},
      {"f_abs", "document", S_OK, "/data/cad/part.stp"},
  };
  const std::string base = "/base/folder";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.reader);
    KOVDXUnicodeString path;
    const std::string reader = c.reader;
    HRESULT hr = reader == "item"   ? S::ResolveFilePath(t[c.node], base, path)
                 : reader == "file" ? S::GetFilePathOfFile(t[c.node], base, path)
                                    : S::GetDocumentFilePath(t[c.node], base, path);
    EXPECT_EQ(hr, c.hr);
    // The path column counts for successful rows only; what a failing reader leaves in the path is
    // not pinned down.
    if (SUCCEEDED(hr)) {
      // Absolute paths must come back unchanged and others are put under the base:
      // "geometry/parts/part.stp" is expected as "/base/folder/geometry/parts/part.stp".
      std::string expected = c.path[0] == '/' ? c.path : base + "/" + c.path;
      EXPECT_EQ(path.str(), expected);
    }
  }
  std::vector<KOVDXUnicodeString> paths = {"stale"};
  // The plural reader succeeds on the node that the singular one refuses, and returns the one path
  // it can resolve. It replaces the stale entry, and on failure it empties the list.
  EXPECT_EQ(S::GetDocumentFilePaths(t["dv_two"], base, paths), S_OK);
  EXPECT_EQ(paths, std::vector<KOVDXUnicodeString>{"/base/folder/geometry/parts/part.stp"});
  EXPECT_EQ(S::GetDocumentFilePaths(t["dv_bare"], base, paths), E_FAIL);
  EXPECT_TRUE(paths.empty());
}

// Nested occurrences are flattened from the outside in: so_inner gives a, b and so_outer adds c. A
// cycle or an incomplete chain ends in failure but leaves the ids collected so far, so callers
// must check the result before using the list.
TEST(XmlServices, OccurrencePaths) {
  Tree t("paths.stpx");
  // Expected ids are computed with the same function that names nodes elsewhere, so the table
  // doesn't depend on how an id is composed.
  const auto id = [&](const char* uid) { return GetUniqueNodeId(t[uid]).str(); };
  struct Case {
    const char* node;
    bool succeeds;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {"occ_a", true, {id("occ_a")}},
      {"so_inner", true, {id("occ_a"), id("occ_b")}},
      {"so_outer", true, {id("occ_a"), id("occ_b"), id("occ_c")}},
      {"so_cycle", false, {id("occ_c")}},
      {"so_half", false, {id("occ_a")}},
      {"view_m", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    std::vector<KOVUnicodeString> ids;
    HRESULT hr = S::ReadOccurrencePath(t[c.node], ids);
    // Compares success or failure alone, so the exact code for a cycle or a broken chain may
    // change without failing here.
    EXPECT_EQ(SUCCEEDED(hr), c.succeeds);
    std::vector<std::string> texts;
    for (const auto& i : ids) texts.push_back(i.str());
    EXPECT_EQ(texts, c.ids);
  }
  std::vector<KOVUnicodeString> ids;
  EXPECT_EQ(S::ReadOccurrencePath(nullptr, ids), E_INVALIDARG);
}

// Pins positions as well as texts, because inserting or reordering an entry would shift the
// indexes checked here. The separator is the one seen in list values such as "1|||2|||3", so
// changing it changes those results too.
TEST(XmlServices, NameTables) {
  EXPECT_EQ(S::GetGeometryKinds().size(), 12u);
  EXPECT_EQ(S::GetGeometryKinds()[3].str(), "exact geometry");
  EXPECT_EQ(S::GetGeometryKinds()[4].str(), "tessellated geometry");
  EXPECT_EQ(S::GetKinematicValidationPropertyNames().size(), 19u);
  EXPECT_EQ(S::GetKinematicValidationPropertyNames().begin()->first, 33);
  EXPECT_EQ(S::GetKinematicValidationPropertyNames().rbegin()->second.str(), "number of screw_pairs");
  EXPECT_EQ(S::GetValueTypeNames().back().str(), "datetime");
  EXPECT_EQ(S::GetPropertyCategories()[2].str(), "customized PDM property");
  EXPECT_EQ(S::GetApprovalStatuses().size(), 8u);
  EXPECT_EQ(S::GetListSeparator().str(), "|||");
}
}  // namespace
