// Files that try to break the reader, external items at the end of the document, and unique node ids.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVStepXMLUniqueNodeId.h"
#include "TestSupport.h"
#include "XmlTreeSupport.h"

namespace fs = std::filesystem;
using namespace xmltest;

namespace {
// Elements bound to this namespace are read by their local name, so "ap:Part" counts as "Part".
// The prefix itself plays no part: the case below also binds "x" to another namespace, and the
// element under it must be left out.
const char* const kDomainModel = "http://standards.iso.org/iso/ts/10303/-4442/-ed-1/tech/xml-schema/domain_model";

// Writes all opening tags, the inner text and all closing tags in plain loops, so building a deep
// text needs no recursion in the test itself.
std::string Nested(const std::string& open, const std::string& close, int count, const std::string& inner) {
  std::string out;
  for (int i = 0; i < count; ++i) out += open;
  out += inner;
  for (int i = 0; i < count; ++i) out += close;
  return out;
}

// count nested Part elements with a PartView at the bottom, under the root: count + 2 levels in all.
std::string DeepParts(int count) {
  // With 4094 parts the root and the view bring the depth to 4096, which is still read. One part
  // more gives 4097 and must be refused.
  std::string out = "<Uos>";
  for (int i = 0; i < count; ++i) out += "<Part uid=\"p" + std::to_string(i) + "\">";
  out += "<PartView uid=\"v\"/>";
  for (int i = 0; i < count; ++i) out += "</Part>";
  return out + "</Uos>";
}

// Keeps every line together with its severity, because the cases look for errors (0) as well as
// warnings (1).
class RecordingLog : public KOVIExchangeLogError {
  KOV_IMPLEMENTS(RecordingLog, KOVIExchangeLogError)
 public:
  HRESULT AddLine(const KOVUnicodeString& text, int, int severity) override {
    lines.push_back({text.str(), severity});
    return S_OK;
  }
  HRESULT CloseLog() override { return S_OK; }
  std::vector<std::pair<std::string, int>> lines;
};

// Gives each test a folder of its own, with a resource folder inside that holds the test schema,
// and points the reader to it through the environment.
class HostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("ravelin-hostile");
    fs::create_directories(dir / "res/resources/STEPAP242_XSD");
    fs::copy_file(fs::path(RAVELIN_FIXTURES) / "xml/doc/test_schema.xsd", dir / "res/resources/STEPAP242_XSD/bom.xsd");
    // The variable is set before the options instance is created, so the test's resources are in
    // place from the start.
    setenv("RAVELIN_RESOURCES", (dir / "res").c_str(), 1);
    KOVStepOptionsFromVURN::CreateInstance();
  }
  void TearDown() override {
    KOVStepOptionsFromVURN::DeleteInstance();
    unsetenv("RAVELIN_RESOURCES");
    // The depth is set case by case in the test, and this removes the value of the last case, even
    // when a failed check ended the test early.
    unsetenv("RAVELIN_XML_MAX_DEPTH");
    fs::remove_all(dir);
  }
  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    // The name may contain folders, which are created as needed.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << text;
    return p.string();
  }
  fs::path dir;
};

// Each case writes one file, reads it through the input document and compares the result code. It
// then looks either for one message with its severity or for the absence of errors, and last
// examines the node tree if the case has a check.
TEST_F(HostileTest, HostileFiles) {
  using Check = std::function<void(KOVStepXMLNodeContainer*)>;
  struct Case {
    const char* name;
    std::string text;
    const char* maximumDepth;  // the setting, or null for the default
    HRESULT hr;
    const char* message;  // a fragment of one message of the import; "" for no error at all
    int severity;
    Check check;
  };
  // A relationship that itself contains an assignment, so that one paired element lies inside
  // another. The sign "%" marks the three places that take the letter of the copy.
  const std::string vor = "<ViewOccurrenceRelationship uid=\"vor%\"><Related uidRef=\"o%\"/>"
                          "<DateTimeAssignment uid=\"dta%\"><Role><ClassString>creation</ClassString></Role>"
                          "<AssignedDate>2024-05-01T13:45:00</AssignedDate></DateTimeAssignment>"
                          "</ViewOccurrenceRelationship>";
  // The letter a gives "vora", "oa" and "dtaa". The search starts from the beginning each time and
  // ends because every pass removes one "%", so the letter must not be "%" itself.
  auto numbered = [&](char n) {
    std::string text = vor;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%')) text[at] = n;
    return text;
  };
  const std::vector<Case> cases = {
      {"nesting at the bound", DeepParts(4094), nullptr, S_OK, "", 0,
       [](KOVStepXMLNodeContainer* c) { EXPECT_NE(c->FindNode("v"), nullptr); }},
      {"nesting past the bound", DeepParts(4095), nullptr, E_FAIL,
       "ERROR! The XML document is nested deeper than 4096 elements at line 2", 0, nullptr},
      {"nesting past a bound of the setting", DeepParts(9), "10", E_FAIL,
       "ERROR! The XML document is nested deeper than 10 elements", 0, nullptr},
      {"4,000 nested occurrences", "<Uos><PartView uid=\"v\">" +
           Nested("<Occurrence uid=\"o\">", "</Occurrence>", 4000, "") + "</PartView></Uos>",
       nullptr, S_OK, "", 0, [](KOVStepXMLNodeContainer* c) { EXPECT_NE(c->FindNode("o"), nullptr); }},
      {"4,000 nested plain elements", "<Uos><PartView uid=\"v\"/>" + Nested("<a>", "</a>", 4000, "") + "</Uos>",
       nullptr, S_OK, "", 0, nullptr},
      {"paired elements nested in paired elements",
       "<Uos><Occurrence uid=\"oa\"/><Occurrence uid=\"ob\"/><PartView uid=\"v\">" + numbered('a') + numbered('b') +
           "</PartView></Uos>",
       nullptr, S_OK, "", 0,
       [](KOVStepXMLNodeContainer* c) {
         // The view and both relationships must lead to one and the same container node. It lists
         // the relationships in the order of the file, and asking a relationship for the container
         // gives that node back.
         KOVStepXMLNode* naou = c->FindNode("v")->GetFirstChild("NAOUContainer");
         ASSERT_NE(naou, nullptr);
         std::vector<KOVStepXMLNode*> relationships;
         naou->GetChildren("ViewOccurrenceRelationship", relationships);
         EXPECT_EQ(Uids(relationships), " vora vorb");
         EXPECT_EQ(c->FindNode("vora")->GetFirstChild("NAOUContainer"), naou);
         EXPECT_EQ(c->FindNode("vorb")->GetFirstChild("NAOUContainer"), naou);
         // The inner pairing must work too: the assignment inside the second relationship has its
         // own container.
         EXPECT_NE(c->FindNode("vorb")->GetFirstChild("DTAContainer"), nullptr);
       }},
      {"element names with the AP242 prefix",
       std::string("<ap:Uos xmlns:ap=\"") + kDomainModel + "\" xmlns:x=\"urn:other\"><ap:Part uid=\"p\"><ap:Id id=\"P\"/>"
           "<ap:Versions><ap:PartVersion uid=\"pv\"><ap:Views><ap:PartView uid=\"v\"/></ap:Views></ap:PartVersion>"
           "</ap:Versions></ap:Part><x:Part uid=\"q\"/></ap:Uos>",
       nullptr, S_OK, "", 0,
       [](KOVStepXMLNodeContainer* c) {
         ASSERT_NE(c->FindNode("p"), nullptr);
         EXPECT_EQ(c->FindNode("p")->GetName().str(), "Part");
         EXPECT_EQ(c->FindNode("p")->GetIdentifier().str(), "P");
         // Asking the view for its "PartVersion" leads up to the version that contains it, so the
         // link can be followed in this direction as well.
         EXPECT_EQ(c->FindNode("v")->GetFirstChild("PartVersion"), c->FindNode("pv"));
         EXPECT_EQ(c->GetPartViewCount(), 1u);
         EXPECT_EQ(c->FindNode("q"), nullptr);
       }},
      {"a schema location of one URL",
       "<Uos xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"http://example.org/bom.xsd\">"
       "<PartView uid=\"v\"/></Uos>",
       nullptr, S_OK,
       "WARNING! The schema location http://example.org/bom.xsd gives no namespace, the validation will not be performed",
       1, nullptr},
      {"a missing schema is named",
       "<Uos xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"urn:x http://example.org/"
       "DomainModel.xsd\"><PartView uid=\"v\"/></Uos>",
       nullptr, S_OK, "not be performed: http://example.org/DomainModel.xsd", 1, nullptr},
      {"a parser error has its position", "<Uos>\n<PartView uid=\"v\">\n  <a></b>\n</PartView></Uos>", nullptr,
       E_FAIL, "ERROR! The error raised by the parser is: line 4, column", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The variable stays set from one case to the next, so a case with the default has to remove
    // it. Otherwise the bound of 10 would hold for the cases after it. Nine parts with root and
    // view are 11 levels, one more than that bound.
    if (c.maximumDepth)
      setenv("RAVELIN_XML_MAX_DEPTH", c.maximumDepth, 1);
    else
      unsetenv("RAVELIN_XML_MAX_DEPTH");
    // The test schema declares no namespace: namespaced files and the missing-schema case read without it.
    const std::string name = c.name;
    // The folder "none" does not exist, so no schema is found there. The two cases are picked by
    // their name: whoever renames one has to change it here too.
    if (name == "a missing schema is named" || name == "element names with the AP242 prefix")
      setenv("RAVELIN_RESOURCES", (dir / "none").c_str(), 1);
    const std::string path = Write("hostile.stpx", c.text);
    KOVVar<RecordingLog> log;
    log.Attach(new RecordingLog);
    KOVVar<KOVStepXMLInputDocument> doc;
    doc.Attach(new KOVStepXMLInputDocument);
    // Has to come before Initialize, which is where the messages looked for below are given.
    doc->SetLogError(log.get());
    EXPECT_EQ(doc->Initialize(path), c.hr);
    // Put back right after the read, before any check, so the next case finds the test schema
    // again.
    setenv("RAVELIN_RESOURCES", (dir / "res").c_str(), 1);
    // An empty message allows warnings and information and fails only on lines of severity 0.
    if (std::string(c.message).empty()) {
      for (const auto& [text, severity] : log->lines)
        if (severity == 0) ADD_FAILURE() << "unexpected error: " << text;
    } else {
      bool found = false;
      // One line has to match in both text and severity. Other lines may stand beside it, since
      // the message is only a fragment of one of them.
      for (const auto& [text, severity] : log->lines)
        found |= text.find(c.message) != std::string::npos && severity == c.severity;
      EXPECT_TRUE(found) << "no message " << c.message;
    }
    if (c.check) {
      // A check goes through the container at once, so the test stops here if the document has
      // none.
      ASSERT_NE(doc->GetNodeContainer(), nullptr);
      c.check(doc->GetNodeContainer());
    }
  }
}

// The items and definitions are examined when the document ends, and what they give is read from
// the reader's own messages. Files of three kinds are put beside the document first: a compressed
// one, a plain one and a pipe.
TEST_F(HostileTest, ExternalItemsAtTheEndOfTheDocument) {
  // Only the compressed form exists: the item names "packed.stp", and the file "packed.stpZ" must
  // be enough for it.
  std::ofstream(dir / "packed.stpZ") << "x";
  std::ofstream(dir / "plain.stp") << "x";
  // Opening a pipe for reading normally waits for a writer, and there is none here. The reader has
  // to tell by the kind of file that this is not an accessible one, or the test could hang.
  ASSERT_EQ(mkfifo((dir / "pipe.stp").c_str(), 0600), 0);
  // The file element gets the uid of the item with an "f" in front, so item "e1" lies in file
  // "fe1", which a DigitalFile can refer to. An empty name leaves out the Id element altogether.
  auto item = [](const std::string& uid, const std::string& name) {
    return "<File uid=\"f" + uid + "\"><ExternalItem uid=\"" + uid + "\">" +
           (name.empty() ? "" : "<Id id=\"" + name + "\"/>") + "</ExternalItem></File>";
  };
  const std::string reference =
      "<ClassifiedAs><Classification uid=\"c\"><Class uid=\"k\"><ClassString>reference</ClassString></Class>"
      "</Classification></ClassifiedAs>";
  struct Case {
    const char* name;
    std::string body;
    std::vector<const char*> environment;
    std::vector<std::string> messages;  // severity, then the text; "<dir>" stands for the folder of the file
  };
  // The messages are expected in this order and in full. A reference definition is refused twice,
  // once for its classification and once for the lack of a digital file, so the same error of
  // severity 0 stands there two times. Under incremental import neither is given.
  const std::vector<Case> cases = {
      {"a present file", item("e1", "plain.stp"), {}, {}},
      {"a compressed form counts", item("e1", "packed.stp"), {}, {}},
      {"a missing file", item("e1", "gone.stp"), {}, {"1 WARNING! external file not accessible: <dir>/gone.stp"}},
      {"a pipe is no file", item("e1", "pipe.stp"), {}, {"1 WARNING! external file not accessible: <dir>/pipe.stp"}},
      {"an item without a name", item("e1", ""), {},
       {"1 WARNING! external file not accessible: without a name (ExternalItem UID=e1)"}},
      {"missing files may be ignored", item("e1", "gone.stp"), {"KOVSTEPPDM_IgnoreMissingExtFile"}, {}},
      {"a definition with a digital file", item("e1", "plain.stp") + "<DocumentDefinition uid=\"d\"><DigitalFile uidRef=\"fe1\"/></DocumentDefinition>", {}, {}},
      {"a definition without digital file", "<DocumentDefinition uid=\"d\"/>", {},
       {"2 The DocumentDefinition XML container UID=d does not contain any DigitalFile.",
        "0 Import of such data is not supported (DocumentDefinition UID=d)."}},
      {"a reference definition", "<DocumentDefinition uid=\"d\">" + reference + "</DocumentDefinition>", {},
       {"2 The DocumentDefinition XML container UID=d is classified as \"reference\".",
        "2 According to STEP AP242 XML recommended practice, this indicates that an incremental data exchange has "
        "taken place using reference mechanism.",
        "0 Import of such data is not supported (DocumentDefinition UID=d).",
        "2 The DocumentDefinition XML container UID=d does not contain any DigitalFile.",
        "0 Import of such data is not supported (DocumentDefinition UID=d)."}},
      {"a reference definition under incremental import",
       "<DocumentDefinition uid=\"d\">" + reference + "</DocumentDefinition>", {"STEPPDM_IncrementalImport"}, {}},
      {"definitions are examined when files are not", "<DocumentDefinition uid=\"d\"/>",
       {"KOVSTEPPDM_IgnoreMissingExtFile"},
       {"2 The DocumentDefinition XML container UID=d does not contain any DigitalFile.",
        "0 Import of such data is not supported (DocumentDefinition UID=d)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The variables are set to an empty text: it is enough that they exist.
    for (const char* name : c.environment) setenv(name, "", 1);
    const std::string path = Write("items.stpx", "<Uos><DataContainer>" + c.body + "</DataContainer></Uos>");
    Parsed parsed = ParseFile(path);
    // Removed before the first check, because a failing ASSERT leaves the test at once and the
    // variables would stay set for others.
    for (const char* name : c.environment) unsetenv(name);
    // The read succeeds even where messages of severity 0 are expected, so the result code alone
    // does not tell whether a definition was refused.
    ASSERT_EQ(parsed.hr, S_OK);
    std::vector<std::string> messages;
    for (const auto& m : parsed.reader->GetMessages()) {
      std::string text = m.text.str();
      // The temporary folder differs from run to run, so it is replaced by "<dir>" to allow a
      // fixed expected text. The loop ends because the replacement does not contain the folder.
      for (size_t at = text.find(dir.string()); at != std::string::npos; at = text.find(dir.string()))
        text.replace(at, dir.string().size(), "<dir>");
      messages.push_back(std::to_string(m.severity) + " " + text);
    }
    EXPECT_EQ(messages, c.messages);
  }
}

// Checks the hash alone and then the node ids made from it. The 32 bit FNV-1a value of "abc" is
// 1a47e90b, and the expected text "0be9471a" has its bytes in reverse, lowest first. Anyone
// changing the output order changes every id.
TEST(XmlUniqueNodeId, HashesAndIds) {
  struct Case {
    const char* text;
    const char* hex;
  };
  // The third text is one accented letter in two bytes of UTF-8: the hash goes over the bytes, and
  // bytes above 127 must not be taken as negative numbers.
  for (const Case& c : {Case{"abc", "0be9471a"}, Case{"", "c59d1c81"}, Case{"\xc3\xa9", "c1e89d1e"},
                        Case{"occ1/a/one.stpx", "fd88a0b6"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(ComputeFNV1aHex(c.text).data(), c.hex);
  }

  // Builds a root with two nodes. The container is returned and held by the caller, because the
  // nodes are then used through plain pointers. Without a path the attribute is left out entirely.
  auto tree = [](const char* filePath) {
    KOVVar<KOVStepXMLNodeContainer> container;
    container.Attach(new KOVStepXMLNodeContainer);
    KOVStepXMLNode* root = nullptr;
    container->CreateRootNode(root);
    if (filePath) root->SetAttribute("FilePath", filePath, 0);
    container->CreateNode("occ1");
    container->CreateNode("u");
    return container;
  };
  auto one = tree("/a/one.stpx");
  auto again = tree("/a/one.stpx");
  auto other = tree("/a/other.stpx");
  auto bare = tree(nullptr);
  // The id is the hash of the node's uid followed directly by the path at the root: "occ1" and
  // "/a/one.stpx" give the text hashed in the table above.
  EXPECT_EQ(GetUniqueNodeId(one->FindNode("occ1")).str(), "fd88a0b6");
  // A second container with the same uid and path gives the same id, so it depends on these texts
  // and not on the object. Another path, as in the next line, must change it.
  EXPECT_EQ(GetUniqueNodeId(again->FindNode("occ1")).str(), "fd88a0b6");
  EXPECT_NE(GetUniqueNodeId(other->FindNode("occ1")).str(), "fd88a0b6");
  // Without a path the uid is hashed by itself.
  EXPECT_EQ(GetUniqueNodeId(bare->FindNode("u")).str(), "103c0cf0");
  // The root node and a null pointer both give an empty id and no failure, so callers have to
  // expect an empty text.
  EXPECT_EQ(GetUniqueNodeId(one->GetRootNode()).str(), "");
  EXPECT_EQ(GetUniqueNodeId(nullptr).str(), "");
}
}  // namespace
