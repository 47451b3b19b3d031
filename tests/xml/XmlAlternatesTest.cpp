// Alternates and substitutions of AP242 XML files: the records per base part version with their contexts, the
// messages and report lines of each kind of relationship, and the roots with and without the switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeAlternateProductRepresentation.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVReport.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLAlternateProduct.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVTrace.h"
#include "TestSupport.h"
#include "XmlTreeSupport.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// Sets an environment variable for the length of a scope, or unsets it when the value is null. The
// destructor puts the earlier state back, also when a failed ASSERT leaves the test early.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // the setenv or unsetenv below.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old) ::setenv(_name, _old->c_str(), 1);
    else ::unsetenv(_name);
  }

 private:
  // The pointer is kept without a copy, so the name has to outlive the object; string literals do.
  const char* _name;
  // Empty when the variable was not set before, which differs from being set to an empty text and
  // is restored by unsetting it.
  std::optional<std::string> _old;
};

// "Bolt A.1" for the first version of the part named Bolt A.
std::string Label(const KOVIExchangeProduct_var& product) {
  // A null product gets a visible text, so it shows up in the compared lists instead of crashing
  // the test.
  if (!product) return "(none)";
  KOVUnicodeString name, version, productName, description, external;
  KOVIExchangeProduct::SourceTypes source{};
  product->GetProductAttributes(name, version, productName, description, external, source);
  return name.str() + "." + version.str();
}

// Each record as "base: alternate, alternate [assembly occurrence], ...", in the representation's order.
Texts Records(const KOVIExchangeAlternateProductRepresentation_var& rep) {
  Texts out;
  std::vector<KOVIExchangeAlternateProduct_var> records;
  // A missing representation and a failing call both give an empty list.
  if (!rep || rep->GetAlternateProducts(records) != S_OK) return out;
  for (const auto& record : records) {
    KOVIExchangeProduct_var base;
    record->GetBaseProduct(base);
    std::vector<KOVIExchangeProduct_var> alternates;
    std::vector<std::vector<KOVBaseUnknown_var>> contexts;
    EXPECT_EQ(record->GetAlternates(alternates, contexts), S_OK);
    // The two lists run in parallel: contexts[i] belongs to alternates[i].
    EXPECT_EQ(alternates.size(), contexts.size());
    std::string text = Label(base) + ":";
    for (size_t i = 0; i < alternates.size(); ++i) {
      text += (i ? ", " : " ") + Label(alternates[i]);
      // An alternate that does not come from a substitution has no context and is written without
      // brackets.
      if (contexts[i].empty()) continue;
      EXPECT_EQ(contexts[i].size(), 2u);
      KOVIExchangeProduct_var assembly = contexts[i][0];
      // The size is tested again because the EXPECT above reports a wrong size but does not stop,
      // and reading past the end would follow.
      KOVIExchangeProductInstance_var occurrence = contexts[i].size() > 1 ? contexts[i][1] : nullptr;
      KOVUnicodeString name, description;
      if (occurrence) occurrence->GetNameAndDescription(name, description);
      text += " [" + Label(assembly) + " " + (occurrence ? name.str() : "(none)") + "]";
    }
    out.push_back(text);
  }
  return out;
}

// The messages other than the information that each alternate was read: "level key(parameters)".
Texts Problems() {
  Texts out;
  for (const auto& m : GetExchangeErr()->GetMessages()) {
    // rfind with position 0 can match at the start only, so this drops every key outside the
    // "KOVStepMsg.Imp." group along with the ReadObject information.
    if (m.key == "KOVStepMsg.Imp.ReadObject" || m.key.rfind("KOVStepMsg.Imp.", 0) != 0) continue;
    // Of the remaining import messages, those about objects and about assembly occurrence
    // substitutions are kept.
    if (m.key.find("Object") == std::string::npos && m.key.find("AORS") == std::string::npos) continue;
    // The prefix "KOVStepMsg.Imp." has 15 characters. A message of severity 0 with the key
    // "KOVStepMsg.Imp.InvalidObject" and two parameters becomes "0 InvalidObject(first,second)".
    std::string text = std::to_string(m.severity) + " " + m.key.substr(15) + "(";
    for (size_t i = 0; i < m.parameters.size(); ++i) text += (i ? "," : "") + m.parameters[i];
    out.push_back(text + ")");
  }
  return out;
}

// One such message is given for every alternate read, so the count can be checked against the
// entries in the records. A wrong severity fails the test from in here.
int ReadMessages() {
  int n = 0;
  for (const auto& m : GetExchangeErr()->GetMessages())
    if (m.key == "KOVStepMsg.Imp.ReadObject") {
      EXPECT_EQ(m.severity, KOVExchangeErr::kInformation);
      ++n;
    }
  return n;
}

int ReportLines() {
  int n = 0;
  // rfind at position 0 serves as a test for the beginning of the line, so a line that mentions
  // the word further on is not counted.
  for (const auto& line : StaticReport()->GetLines()) n += line.text.rfind("AlternateProduct", 0) == 0 ? 1 : 0;
  return n;
}

// Opens the alternates fixture, with or without edits, through the XML import component. The
// current document is held in a member, because a test goes on reading products and records after
// Open has returned.
class XmlAlternatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    _dir = MakeTempDir("ravelin-xmlalternates");
  }
  void TearDown() override {
    // The document is released before the shared state is cleared and before the folder with its
    // file is removed.
    _document = nullptr;
    Reset();
    // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
    // be removed does not fail the test.
    std::error_code ec;
    if (!_dir.empty()) fs::remove_all(_dir, ec);
  }
  // Options, messages, report and trace are shared by the whole program. Open calls this as well,
  // so the counts in a test cover its latest import and nothing before it.
  static void Reset() {
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepOptions::DeleteCurrentOptions();
    KOVResetExchangeErr();
    KOVResetStaticReport();
    GetStepTrace()->Clear();
  }

  // The fixture with each edit applied, written to the test's folder.
  fs::path Edited(const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = xmltest::ReadText(fs::path(RAVELIN_FIXTURES) / "xml" / "alternates" / "alternates.stpx");
    for (const auto& [from, to] : edits) {
      // An edit changes the first occurrence only, and edits are applied in order, each on the
      // text the previous one left. A text that is not found is reported and skipped, since
      // replace would throw on npos.
      const size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    const fs::path path = _dir / "alternates.stpx";
    // The same file is overwritten on each call; the unnamed stream closes it before the path is
    // returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  KOVIExchangeAlternateProductRepresentation_var Open(const std::vector<std::pair<std::string, std::string>>& edits) {
    const fs::path path = Edited(edits);
    // The previous document goes first, so that nothing of it is left when the shared state is
    // cleared for the new import.
    _document = nullptr;
    Reset();
    EXPECT_EQ(KOVInstantiateComponent("stpimpxml", KOVIExchangeInputDocument::ClassIID(), _document.Out()), S_OK);
    EXPECT_TRUE(SUCCEEDED(_document->Initialize(path.string())));
    KOVIExchangeRepresentation_var rep;
    // The result is not checked here, because without the switch there is no such representation.
    // The pointer then stays null and the caller decides whether that is right.
    _document->GetRepresentation("AlternateProductRepresentation", rep);
    return rep;
  }

  fs::path _dir;
  KOVIExchangeInputDocument_var _document;
};

// This has to match the fixture character for character, as the edits search for it in order to
// remove the substitution or put another in its place.
const char* const kSubstitution =
    "<AssemblyOccurrenceRelationshipSubstitution uid=\"s1\"><Related uidRef=\"vor2\"/>"
    "</AssemblyOccurrenceRelationshipSubstitution>";
// The end of this element is where the edits insert a placement for the substitute occurrence.
const char* const kVor2 = "<Related uidRef=\"ob1\"/>";

}  // namespace

TEST_F(XmlAlternatesTest, EveryKindOfRelationshipGivesItsAlternates) {
  // The switch has to be set before the document is opened, as it decides whether alternates are
  // read at all.
  ScopedEnv on("STEPPDM_Alternate", "1");
  KOVIExchangeAlternateProductRepresentation_var rep = Open({});
  ASSERT_TRUE(rep);
  KOVUnicodeString type;
  KOVIExchangeRepresentation_var(rep)->GetRepresentationType(type);
  EXPECT_EQ(type.str(), "AlternateProductRepresentation");
  // The alternate parts give every version of one against every version of the other; the alternate version and
  // the substitutions follow; the version in sequence gives nothing.
  // Each substitution names the assembly and the occurrence it replaces.
  EXPECT_EQ(Records(rep), (Texts{"Bolt A.1: Bolt B.1, Bolt B.2, Bolt B.3, Bolt B.3, Bolt B.1 [Assembly.A A1-1], "
                                 "Bolt B.3 [Second assembly.A A1-1], Bolt B.3 [Second assembly.A A1-2]",
                                 "Bolt A.2: Bolt B.1, Bolt B.2, Bolt B.3"}));
  // Both have severity 1 and concern a relationship of one kind that is really of the other kind
  // named last.
  EXPECT_EQ(Problems(), (Texts{"1 DegeneratedObject(AlternatePartRelationship,r1,AlternatePartVersionRelationship)",
                               "1 DegeneratedObject(AssemblyViewRelationshipSubstitution,vs1,"
                               "AssemblyOccurrenceRelationshipSubstitution)"}));
  // This equals the entries in the records above. Bolt A.1 has three from the parts, one from the
  // alternate version and three from substitutions; Bolt A.2 has three from the parts. Bolt B.3
  // appears twice under Bolt A.1 because two relationships give it, and both are kept.
  EXPECT_EQ(ReadMessages(), 10);
  // Warnings go to the report; the information that an alternate was read does not.
  EXPECT_EQ(ReportLines(), 2);
}

// Each case edits the fixture and looks for the substitution s1 in the first record. A rejected
// one leaves a message of severity 0 and no entry. In the classified case the placement differs as
// well, yet the classification alone is reported, so that check comes before the placement.
TEST_F(XmlAlternatesTest, SubstitutionsAreCheckedBeforeTheyAreRecorded) {
  ScopedEnv on("STEPPDM_Alternate", "1");
  // Repeats the opening tag it replaces and adds a classification right behind it, so the rest of
  // the element stays well formed.
  const std::string classified =
      "<ViewOccurrenceRelationship uid=\"vor1\" xsi:type=\"NextAssemblyOccurrenceUsage\"><ClassifiedAs><Classification "
      "uid=\"cl2\"><Class uid=\"c2\"><ClassString>alternative</ClassString></Class></Classification></ClassifiedAs>";
  // The entry that s1 produces when it is accepted, context included. Searching for "Bolt B.1"
  // alone would also find the alternate that comes from the parts.
  const std::string substitute = "Bolt B.1 [Assembly.A A1-1]";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    Texts problems;  // beyond the two degenerate relationships
    bool substituted;
  } cases[] = {
      {"a substitute with its own placement",
       {{kVor2, std::string(kVor2) + "<TranslationVector>0 0 10</TranslationVector>"}},
       {"0 AORS_NS_Transfo(AssemblyOccurrenceRelationshipSubstitution,s1,vor1,vor2)"},
       false},
      // The placements are compared as written.
      {"the same placement written otherwise",
       {{kVor2, std::string(kVor2) + "<TranslationVector>0.0 0 0</TranslationVector>"}},
       {"0 AORS_NS_Transfo(AssemblyOccurrenceRelationshipSubstitution,s1,vor1,vor2)"},
       false},
      {"the same placement", {{kVor2, std::string(kVor2) + "<TranslationVector>0 0 0</TranslationVector>"}}, {}, true},
      {"a base classified alternative",
       {{"<ViewOccurrenceRelationship uid=\"vor1\" xsi:type=\"NextAssemblyOccurrenceUsage\">", classified},
        {kVor2, std::string(kVor2) + "<TranslationVector>0 0 10</TranslationVector>"}},
       {"0 AORS_NS_Birectional(AssemblyOccurrenceRelationshipSubstitution,s1,NextAssemblyOccurrenceUsage)"},
       false},
      {"a substitute in another assembly",
       {{kSubstitution,
         "<AssemblyOccurrenceRelationshipSubstitution uid=\"s1\"><Related uidRef=\"vor3\"/>"
         "</AssemblyOccurrenceRelationshipSubstitution>"}},
       {"0 InvalidObject(AssemblyOccurrenceRelationshipSubstitution,s1)"},
       false},
      // A substitution outside the occurrence reaches it through the occurrence's container.
      {"a substitution that refers to its occurrence",
       {{kSubstitution, ""},
        {"</DataContainer>",
         "<AssemblyOccurrenceRelationshipSubstitution uid=\"s1\"><ViewOccurrenceRelationship "
         "uidRef=\"vor1\"/><Related uidRef=\"vor2\"/></AssemblyOccurrenceRelationshipSubstitution>"
         "</DataContainer>"}},
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KOVIExchangeAlternateProductRepresentation_var rep = Open(c.edits);
    ASSERT_TRUE(rep);
    const Texts records = Records(rep);
    // Both base versions keep their records even when the substitution is refused, because the
    // alternate parts do not depend on it.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].find(substitute) != std::string::npos, c.substituted) << records[0];
    Texts problems = Problems();
    // The two erasures below need at least two messages to work on.
    ASSERT_GE(problems.size(), 2u);
    // The two warnings of the unedited fixture are the first and the last message, with those of
    // the edit between them. Of three messages the middle one is left to compare; of two, nothing
    // is left.
    problems.erase(problems.begin(), problems.begin() + 1);
    problems.erase(problems.end() - 1);
    EXPECT_EQ(problems, c.problems);
  }
}

// The edit refers to r1 and r2 a second time at the end of the container. If a relationship were
// read again, Bolt A.2 would list its alternates twice and the count of messages would rise above
// 10.
TEST_F(XmlAlternatesTest, ARelationshipReferencedAgainIsReadOnce) {
  ScopedEnv on("STEPPDM_Alternate", "1");
  KOVIExchangeAlternateProductRepresentation_var rep =
      Open({{"</DataContainer>",
             "<PartVersionRelationship uidRef=\"r2\"/><PartRelationship uidRef=\"r1\"/>"
             "</DataContainer>"}});
  const Texts records = Records(rep);
  ASSERT_EQ(records.size(), 2u);
  // Exactly the record that the unedited fixture gives.
  EXPECT_EQ(records[1], "Bolt A.2: Bolt B.1, Bolt B.2, Bolt B.3");
  EXPECT_EQ(ReadMessages(), 10);
}

TEST_F(XmlAlternatesTest, TheSwitchDecidesTheRepresentationAndTheRoots) {
  const struct {
    const char* value;  // "STEPPDM_Alternate", null: unset
    // Every uid is preceded by a space. With the switch on, b2 is missing from the list.
    const char* roots;
  } cases[] = {
      {nullptr, " a2 b2 b3 v0 v1"}, {"1", " a2 b3 v0 v1"},  // the specified reference is no root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? "set" : "unset");
    // A null value unsets the variable even if the surrounding environment has it, so the first
    // case does not depend on how the tests are started.
    ScopedEnv on("STEPPDM_Alternate", c.value);
    // Without the switch the document opens normally but gives no alternate representation.
    EXPECT_EQ(static_cast<bool>(Open({})), c.value != nullptr);
    if (!c.value) {
      // Not merely hidden: without the switch no alternate is read at all.
      EXPECT_EQ(CountKey("KOVStepMsg.Imp.ReadObject"), 0);
    }
    // The document does not give out its roots by uid, so the unedited file is written again and
    // parsed directly, with the switch still in the same state.
    xmltest::Parsed parsed = xmltest::ParseFile(Edited({}).string());
    ASSERT_EQ(parsed.hr, S_OK);
    EXPECT_EQ(xmltest::Uids(parsed.reader->GetRoots()), c.roots);
    // The products the readers made are cached on the nodes and keep the tree: let them go, as a document does.
    KOVVar<KOVStepXMLNodeContainer> tree;
    // Releasing is skipped when the reader has no tree to give.
    if (SUCCEEDED(parsed.reader->GetNodeContainer(tree))) tree->ReleaseCachedObjects();
  }
}

// An object without content answers with a failure, not with success and an empty list, so a
// caller can tell it from one that was read.
TEST_F(XmlAlternatesTest, EmptyRecordsAndRepresentationsAnswerFailure) {
  KOVVar<KOVStepXMLAlternateProduct> record;
  // A record without a base product. It can neither be read nor take an alternate.
  record.Attach(new KOVStepXMLAlternateProduct(nullptr));
  std::vector<KOVIExchangeProduct_var> alternates;
  std::vector<std::vector<KOVBaseUnknown_var>> contexts;
  EXPECT_EQ(record->GetAlternates(alternates, contexts), E_FAIL);
  KOVIExchangeProduct_var base;
  EXPECT_EQ(record->GetBaseProduct(base), E_FAIL);
  EXPECT_EQ(record->AppendAlternate(nullptr, {}), E_FAIL);
  KOVIExchangeAlternateProductRepresentation_var byName;
  // Created by name and so tied to no document: it has no records, and asking for them fails.
  ASSERT_EQ(KOVInstantiateComponent("KOVStepXMLAlternateProductRepresentation",
                                    KOVIExchangeAlternateProductRepresentation::ClassIID(), byName.Out()),
            S_OK);
  std::vector<KOVIExchangeAlternateProduct_var> records;
  EXPECT_EQ(byName->GetAlternateProducts(records), E_FAIL);
}
