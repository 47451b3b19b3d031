// SAX layer: callbacks in order, attribute lookups, errors, stopping, safe set-up and schema loading.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KOVIXMLSAX2Factory.h"
#include "KOVIXMLSchemaLoader.h"
#include "KOVSAXDefaultHandler.h"
#include "KOVSAXXMLReaderOptions.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {
// Records every callback as one line; may stop the parse at a named element.
class Recorder : public KOVSAXDefaultHandler {
 public:
  // Line forms: SD and ED for the document, "SE qname|local|namespace" followed by "
  // @qname|local=value" per attribute, "EE qname", "CH text", ERROR and FATAL.
  std::vector<std::string> log;
  std::string stopAt;
  std::vector<std::string> probes;  // attribute names looked up on every element

  HRESULT StartDocument() override {
    log.push_back("SD");
    return S_OK;
  }
  HRESULT EndDocument() override {
    log.push_back("ED");
    return S_OK;
  }
  HRESULT StartElement(const KOVUnicodeString& ns, const KOVUnicodeString& local, const KOVUnicodeString& qname,
                       const KOVISAXAttributes* attrs) override {
    std::string line = "SE " + qname.str() + "|" + local.str() + "|" + ns.str();
    for (size_t i = 0; attrs && i < attrs->GetLength(); ++i)
      line += " @" + attrs->GetQName(i).str() + "|" + attrs->GetLocalName(i).str() + "=" + attrs->GetValue(i).str();
    for (const auto& p : probes) {
      KOVUnicodeString value;
      // Only S_OK counts as present, so an attribute with an empty value logs "?uid=" while a
      // missing one logs "?uid absent". A null attribute list counts as absent too.
      HRESULT hr = attrs ? attrs->GetValue(p, value) : E_POINTER;
      line += " ?" + p + (hr == S_OK ? "=" + value.str() : std::string(" absent"));
    }
    log.push_back(line);
    // The line is logged before the abort, so the stopping element is the last entry and has no EE
    // line. An element name is never empty, so a stopAt left unset matches nothing.
    return qname.str() == stopAt ? E_ABORT : S_OK;
  }
  HRESULT EndElement(const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString& qname) override {
    log.push_back("EE " + qname.str());
    return S_OK;
  }
  HRESULT Characters(const KOVUnicodeString& text) override {
    // The parser may deliver one text in several calls. Joining neighbours keeps the expected logs
    // independent of where it cuts: "a", "&" and "b" become "CH a&b".
    if (!log.empty() && log.back().rfind("CH ", 0) == 0)
      log.back() += text.str();
    else
      log.push_back("CH " + text.str());
    return S_OK;
  }
  HRESULT Error(const KOVSAXParseException*) override {
    log.push_back("ERROR");
    // S_OK lets the parse continue after a validation error.
    return S_OK;
  }
  HRESULT FatalError(const KOVSAXParseException* e) override {
    log.push_back("FATAL");
    fatalMessage = e ? e->GetMessage().str() : "";
    fatalLine = e ? e->GetLineNumber() : 0;
    fatalColumn = e ? e->GetColumnNumber() : 0;
    // Returning S_OK does not rescue the parse: the tests below still expect E_FAIL from it.
    return S_OK;
  }
  // Details of the latest fatal error. Clearing the log does not reset them, so read them only
  // after seeing FATAL in the current log.
  std::string fatalMessage;
  long fatalLine = 0, fatalColumn = 0;
};

// Gives each test its own folder, factory, reader and recorder. Within one test the reader is
// reused across parses, so a case must clear the log and set the features it depends on.
class SaxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("ravelin-sax");
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(CreateKOVIXMLSAX2Factory(CLSID_XML4C_SAX, factory), S_OK);
    ASSERT_EQ(factory->CreateSAXXMLReader(reader), S_OK);
    recorder.Attach(new Recorder);
    // Content and errors go into the same log, which lets a test check at which point among the
    // callbacks an error arrived.
    reader->SetContentHandler(recorder.get());
    reader->SetErrorHandler(recorder.get());
  }
  void TearDown() override { fs::remove_all(dir); }

  // The name may contain folders, which are created as needed, and an existing file is
  // overwritten. Binary mode keeps the bytes as given, which the tests of broken encodings need,
  // and the file is closed before the path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  HRESULT Parse(const std::string& path) {
    KOVIXMLInputSource_var source;
    // Deliberately a different code from the E_FAIL that a failed parse returns, so a test that
    // expects E_FAIL cannot pass just because its file could not be opened.
    if (FAILED(factory->CreateInputSource(path, "ProductStructure", source))) return E_INVALIDARG;
    return reader->Parse(source.get());
  }
  // Call before Parse. Tests that skip it get elements with empty local names and namespaces, such
  // as "SE r||".
  void Namespaces() {
    reader->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, true);
    reader->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, true);
  }
  bool Has(const std::string& line) const {
    for (const auto& l : recorder->log)
      if (l == line) return true;
    return false;
  }

  fs::path dir;
  KOVIXMLSAX2Factory_var factory;
  KOVISAXXMLReader_var reader;
  KOVVar<Recorder> recorder;
};

// One document with the exact log it must produce; probes are the attribute names to look up on
// each of its elements.
struct CallbackCase {
  const char* name;
  bool namespaces;
  const char* xml;
  std::vector<std::string> probes;
  std::vector<std::string> expected;
};

TEST_F(SaxTest, CallbacksInOrder) {
  // Without namespaces an element's local name is empty, while an attribute's local name repeats
  // its full name. In the entity case &amp;, the CDATA section and &#233; must come out as one
  // text, with the last as the two UTF-8 bytes C3 A9.
  const std::vector<CallbackCase> cases = {
      {"qualified and local names with namespaces", true,
       R"(<n0:Uos xmlns:n0="urn:x" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="n0:T"><Part uid="p1">t1</Part></n0:Uos>)",
       {},
       {"SD",
        "SE n0:Uos|Uos|urn:x @xmlns:n0|n0=urn:x @xmlns:xsi|xsi=http://www.w3.org/2001/XMLSchema-instance "
        "@xsi:type|type=n0:T",
        "SE Part|Part| @uid|uid=p1", "CH t1", "EE Part", "EE n0:Uos", "ED"}},
      {"without namespaces the local name is the whole name", false,
       R"(<r xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="a b.xsd"/>)",
       {},
       {"SD",
        "SE r|| @xmlns:xsi|xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance "
        "@xsi:schemaLocation|xsi:schemaLocation=a b.xsd",
        "EE r", "ED"}},
      {"absent and empty attributes differ", true, R"(<r uid="" uidRef="x"/>)", {"uid", "uidRef", "type"},
       {"SD", "SE r|r| @uid|uid= @uidRef|uidRef=x ?uid= ?uidRef=x ?type absent", "EE r", "ED"}},
      {"text in pieces and entities", true, "<r>a&amp;b<![CDATA[<c>]]>&#233;</r>", {},
       {"SD", "SE r|r|", "CH a&b<c>\xC3\xA9", "EE r", "ED"}},
      {"text that turns from ASCII to other letters", true, "<r>ab\xC3\xA9" "cd\xF0\x9F\x98\x80" "e</r>", {},
       {"SD", "SE r|r|", "CH ab\xC3\xA9" "cd\xF0\x9F\x98\x80" "e", "EE r", "ED"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->log.clear();
    recorder->probes = c.probes;
    // Set in both directions for each case, since the reader would otherwise keep the features of
    // the case before.
    reader->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, c.namespaces);
    reader->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, c.namespaces);
    EXPECT_EQ(Parse(Write("doc.xml", c.xml)), S_OK);
    EXPECT_EQ(recorder->log, c.expected);
  }
}

// The parser hands names and texts out of places it reuses: each arrives as written, whatever came before it.
TEST_F(SaxTest, NamesAndTextsArriveAsWritten) {
  Namespaces();
  // The names are chosen to expose leftovers: a:xz follows a:x and b:y follows b:yy, so a stale
  // length or tail would log the wrong one. The long text switches from ASCII to a wider letter
  // and back in the middle of a run.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"<r>abcdefghijklmnopq\xC3\xA9rstuvwxyz0123456789</r>",
       {"SD", "SE r|r|", "CH abcdefghijklmnopq\xC3\xA9rstuvwxyz0123456789", "EE r", "ED"}},
      {"<a:r xmlns:a=\"urn:a\" xmlns:b=\"urn:b\"><a:x><b:yy/></a:x><a:xz><b:y/></a:xz><\xC3\xA9l/><a:x/></a:r>",
       {"SD", "SE a:r|r|urn:a @xmlns:a|a=urn:a @xmlns:b|b=urn:b", "SE a:x|x|urn:a", "SE b:yy|yy|urn:b", "EE b:yy",
        "EE a:x", "SE a:xz|xz|urn:a", "SE b:y|y|urn:b", "EE b:y", "EE a:xz", "SE \xC3\xA9l|\xC3\xA9l|", "EE \xC3\xA9l",
        "SE a:x|x|urn:a", "EE a:x", "EE a:r", "ED"}},
  };
  for (const auto& [xml, expected] : cases) {
    SCOPED_TRACE(xml);
    recorder->log.clear();
    EXPECT_EQ(Parse(Write("doc.xml", xml)), S_OK);
    EXPECT_EQ(recorder->log, expected);
  }
}

struct FailureCase {
  const char* name;
  const char* xml;
  std::vector<std::string> expected;
};

namespace {
// Asks the attributes of each element by name in place, and the same through the converted names.
class NameProbe : public KOVSAXDefaultHandler {
 public:
  std::vector<std::string> names;
  // Both lists are filled in the same order with keys such as "2 uidRef qname", so comparing them
  // whole finds a missing, extra or misplaced answer.
  std::vector<std::string> inPlace, converted;
  HRESULT StartElement(const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString&,
                       const KOVISAXAttributes* attrs) override {
    // At the index past the end only the in-place questions are asked. They must answer no,
    // because any yes would be an entry that the converted list cannot have.
    for (size_t i = 0; attrs && i <= attrs->GetLength(); ++i) {  // one index past the end as well
      for (const std::string& name : names) {
        const std::string key = std::to_string(i) + " " + name;
        if (attrs->QNameIs(i, name)) inPlace.push_back(key + " qname");
        if (attrs->LocalNameMatches(i, name)) inPlace.push_back(key + " local");
        if (i < attrs->GetLength() && attrs->GetQName(i).str() == name) converted.push_back(key + " qname");
        // A positive result of Compare is taken as a match here, and LocalNameMatches must agree
        // with it for each name, including those that differ only in letter case.
        if (i < attrs->GetLength() && attrs->GetLocalName(i).Compare(KOVUnicodeString(name)) > 0)
          converted.push_back(key + " local");
      }
    }
    return S_OK;
  }
};
}  // namespace

TEST_F(SaxTest, AttributeNamesAskedInPlaceAnswerAsTheirConvertedForms) {
  Namespaces();
  KOVVar<NameProbe> probe;
  probe.Attach(new NameProbe);
  // Near misses on purpose: "u" and "uid" are beginnings of longer names, "id" is the end of one,
  // and "TYPE" differs from "Type" and "type" only in case.
  probe->names = {"uid", "uidRef", "type", "TYPE", "xsi:type", "id", "u"};
  // Replaces the recorder for content only; errors still go to the recorder.
  reader->SetContentHandler(probe.get());
  const std::string path = Write("names.stpx",
                                 "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" uid=\"1\" uidRef=\"2\" "
                                 "xsi:type=\"t\" Type=\"x\" \xC3\xA9t\xC3\xA9=\"y\" ui=\"z\"/>");
  ASSERT_EQ(Parse(path), S_OK);
  // Two empty lists would also be equal, so this makes sure the comparison below has something to
  // compare.
  EXPECT_FALSE(probe->converted.empty());
  EXPECT_EQ(probe->inPlace, probe->converted);
}

TEST_F(SaxTest, FatalErrorsFailTheParseAndEndNoDocument) {
  // No expected log contains ED, and elements still open at the error get no EE. Even an empty
  // file reports the start of the document before it fails.
  const std::vector<FailureCase> cases = {
      {"truncated", "<r><a>text", {"SD", "SE r|r|", "SE a|a|", "CH text", "FATAL"}},
      {"mismatched tag", "<r><a></b></r>", {"SD", "SE r|r|", "SE a|a|", "FATAL"}},
      {"nothing to read", "", {"SD", "FATAL"}},
      {"document type refused", "<!DOCTYPE r><r/>", {"SD", "FATAL"}},
  };
  Namespaces();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->log.clear();
    EXPECT_EQ(Parse(Write("doc.xml", c.xml)), E_FAIL);
    EXPECT_EQ(recorder->log, c.expected);
  }
}

TEST_F(SaxTest, BytesThatAreNotUtf8AndTextAfterTheRootAreFatalWhereTheyAre) {
  using namespace std::string_literals;
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n";
  struct Case {
    const char* name;
    std::string xml;
    const char* message;
    long line, column;
  };
  const std::vector<Case> cases = {
      // The parser alone tells these at the end of the declaration, four lines before the byte.
      {"a stray byte", head + "<a/>\n<a/>\n<a>text \xFF</a>\n</r>", "bytes that are not UTF-8: 0xFF", 5, 9},
      {"a broken sequence", head + "<a>\xC3\xA9\xC3(</a></r>", "bytes that are not UTF-8: 0xC3 0x28", 3, 5},
      {"NUL characters after the root", head + "</r>\n\0\0"s, "a NUL character after the root element", 4, 1},
      {"bytes after the root", head + "</r>\xFF\xFE", "text after the root element", 3, 5},
      {"a NUL after a comment after the root", head + "</r><!-- c -->\0<!-- d -->"s,
       "a NUL character after the root element", 3, 15},
  };
  Namespaces();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->log.clear();
    EXPECT_EQ(Parse(Write("doc.xml", c.xml)), E_FAIL);
    // Fatal, because back() on an empty log is undefined.
    ASSERT_FALSE(recorder->log.empty());
    EXPECT_EQ(recorder->log.back(), "FATAL");
    EXPECT_EQ(recorder->fatalMessage, c.message);
    EXPECT_EQ(recorder->fatalLine, c.line);
    EXPECT_EQ(recorder->fatalColumn, c.column);
  }
  // Blanks, comments and instructions after the root are sound.
  recorder->log.clear();
  // The same reader has just failed five times, so this also shows that a failure does not spoil
  // the next parse.
  EXPECT_EQ(Parse(Write("doc.xml", head + "</r>\n<!-- end -->\n<?pi data?>\n")), S_OK);
  EXPECT_EQ(recorder->log.back(), "ED");
}

TEST_F(SaxTest, ExternalEntitiesAndEntityBombsReadAndExpandNothing) {
  // The file really exists and is readable, so if an entity were resolved its text would appear in
  // the log.
  std::string secret = Write("secret.txt", "TOP-SECRET");
  std::string lol = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  // Each entity refers ten times to the one before it. l9 therefore stands for 10^9 copies of
  // "lol", about 3 GB of text, if it were expanded.
  for (int i = 1; i < 10; ++i) {
    lol += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) lol += "&l" + std::to_string(i - 1) + ";";
    lol += "\">";
  }
  lol += "]><r>&l9;</r>";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secret + "\">]><r>&e;</r>"},
      {"external DTD", "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r/>"},
      {"billion laughs", lol},
  };
  Namespaces();
  for (const auto& [name, xml] : cases) {
    SCOPED_TRACE(name);
    recorder->log.clear();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Parse(Write("doc.xml", xml)), E_FAIL);
    // The time limit catches an expansion that produces no callback but still does the work.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(Has("FATAL"));
    // Neither the content of the file nor the entity text may reach any callback, even in a parse
    // that fails.
    for (const auto& line : recorder->log) {
      EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
      EXPECT_EQ(line.find("lol"), std::string::npos) << line;
    }
  }
}

TEST_F(SaxTest, AbortFromStartElementStopsEarly) {
  recorder->stopAt = "b";
  // The root is left open, so reading on to the end would log FATAL. E_ABORT and a log that ends
  // at b show that the handler's own code is returned and nothing after b is delivered.
  EXPECT_EQ(Parse(Write("doc.xml", "<r><a/><b/><c/>")), E_ABORT);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"SD", "SE r||", "SE a||", "EE a", "SE b||"}));
}

TEST_F(SaxTest, InputSourcesOnlyForReadableRegularFiles) {
  KOVIXMLInputSource_var source;
  // A missing file, a folder and a device are all refused when the source is created, before any
  // parse, and the first check also requires that the pointer stays empty.
  EXPECT_EQ(factory->CreateInputSource((dir / "missing.xml").string(), "ProductStructure", source), E_FAIL);
  EXPECT_FALSE(source);
  EXPECT_EQ(factory->CreateInputSource(dir.string(), "ProductStructure", source), E_FAIL);
  EXPECT_EQ(factory->CreateInputSource("/dev/null", "ProductStructure", source), E_FAIL);
  KOVIXMLSAX2Factory_var other;
  EXPECT_EQ(CreateKOVIXMLSAX2Factory("unknown", other), E_INVALIDARG);
  EXPECT_FALSE(other);
}

// A file name whose bytes are not UTF-8 must never be read as the name of another file: the
// overlong forms of '/' and of NUL would name "a/b.xml" and "a".
TEST_F(SaxTest, ANameThatIsNotUtf8NeverOpensAnotherFile) {
  Write("a/b.xml", "<other/>");
  Write("a.xml", "<other/>");
  // Decoded loosely, C0 AF becomes a slash and C0 80 a NUL that would cut the name to "a.xml",
  // both naming the files written above. The literals are split because a hex escape would
  // otherwise swallow the b that follows.
  for (const char* name : {"a\xC0\xAF" "b.xml", "a.xml\xC0\x80" "x"}) {
    SCOPED_TRACE(name);
    std::string path = Write(name, "<mine/>");
    recorder->log.clear();
    // The result is ignored on purpose: refusing the name and reading <mine/> are both acceptable,
    // but reading <other/> is not.
    Parse(path);
    EXPECT_FALSE(Has("SE other||"));
  }
}

// Allows an r holding any number of integer elements a, so in the tests below <a>one</a> and <z/>
// break it.
constexpr const char* kSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="r"><xs:complexType><xs:sequence>
    <xs:element name="a" type="xs:integer" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";

TEST_F(SaxTest, ValidationErrorsAreReportedAndTheParseGoesOn) {
  std::string xsd = Write("xsd/test.xsd", kSchema);
  // The loader is obtained from the reader, so a schema loaded through it applies to that reader's
  // later parses. It comes out empty if the reader offers none, hence the check.
  KOVIXMLSchemaLoader_var loader(reader);
  ASSERT_TRUE(loader);
  KOVIXMLInputSource_var schema;
  ASSERT_EQ(factory->CreateInputSource(xsd, "STEPAP242_xsd-schema", schema), S_OK);
  ASSERT_EQ(loader->LoadSchema(schema.get(), ""), S_OK);
  Namespaces();
  reader->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, true);

  EXPECT_EQ(Parse(Write("good.xml", "<r><a>1</a><a>2</a></r>")), S_OK);
  EXPECT_FALSE(Has("ERROR"));
  EXPECT_TRUE(Has("ED"));

  recorder->log.clear();
  // Both faults break the schema, not the syntax of XML, so the parse still returns S_OK and
  // reaches the end of the document.
  EXPECT_EQ(Parse(Write("bad.xml", "<r><a>one</a><z/></r>")), S_OK);
  EXPECT_TRUE(Has("ERROR"));
  EXPECT_TRUE(Has("ED"));
}

TEST_F(SaxTest, TheDocumentNeverChoosesItsOwnSchema) {
  // A schema the document names: broken, so that any attempt to read it would show as an error.
  std::string spy = Write("elsewhere/spy.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><broken");
  std::string xsd = Write("xsd/test.xsd", kSchema);
  KOVIXMLSchemaLoader_var loader(reader);
  KOVIXMLInputSource_var schema;
  ASSERT_EQ(factory->CreateInputSource(xsd, "STEPAP242_xsd-schema", schema), S_OK);
  ASSERT_EQ(loader->LoadSchema(schema.get(), ""), S_OK);
  Namespaces();
  reader->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, true);
  // Names the broken schema in both ways a document can, with and without a namespace. The content
  // is valid against the schema loaded above, so an ERROR or FATAL would point to the spy file
  // having been read.
  std::string doc = "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"" +
                    spy + "\" xsi:schemaLocation=\"urn:spy " + spy + "\"><a>1</a></r>";
  EXPECT_EQ(Parse(Write("doc.xml", doc)), S_OK);
  EXPECT_FALSE(Has("ERROR"));
  EXPECT_FALSE(Has("FATAL"));
}

TEST_F(SaxTest, SchemasImportOnlyFromTheirOwnFolder) {
  // This schema is sound in itself and lies where the import says, so it is the location outside
  // the folder of main.xsd that must make the load fail.
  Write("outside/evil.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:evil">
    <xs:simpleType name="t"><xs:restriction base="xs:string"/></xs:simpleType></xs:schema>)");
  std::string xsd = Write("xsd/main.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:e="urn:evil">
    <xs:import namespace="urn:evil" schemaLocation="../outside/evil.xsd"/>
    <xs:element name="r" type="e:t"/></xs:schema>)");
  KOVIXMLSchemaLoader_var loader(reader);
  KOVIXMLInputSource_var schema;
  ASSERT_EQ(factory->CreateInputSource(xsd, "STEPAP242_xsd-schema", schema), S_OK);
  EXPECT_EQ(loader->LoadSchema(schema.get(), ""), E_FAIL);
}

TEST_F(SaxTest, TheBusinessObjectModelSchemaLoadsWithItsImport) {
  fs::path bom = fs::path(RAVELIN_SHARED_DIR) / "resources/STEPAP242_XSD/Ed1/bom.xsd";
  // GTEST_SKIP leaves the test at once, so a checkout without the shared schemas reports a skip,
  // not a failure.
  if (!fs::exists(bom)) GTEST_SKIP() << "no shared schemas";
  KOVIXMLSchemaLoader_var loader(reader);
  KOVIXMLInputSource_var schema;
  ASSERT_EQ(factory->CreateInputSource(bom.string(), "STEPAP242_xsd-schema", schema), S_OK);
  // The counterpart of the refused import above: the limit on folders must not stop a real schema
  // from loading.
  EXPECT_EQ(loader->LoadSchema(schema.get(), "http://standards.iso.org/iso/ts/10303/-3001/-ed-1/tech/xml-schema/bo_model"),
            S_OK);
}
}  // namespace
