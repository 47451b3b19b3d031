// The XML input document: schema choice and pre-pass, severity rule, unpacking, refused and broken files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVDisplayAdvController.h"
#include "KOVExchangeErr.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVStepXMLXSDChooser.h"
#include "TestSupport.h"
#include "XmlTreeSupport.h"

namespace fs = std::filesystem;

namespace {
const fs::path kDoc = fs::path(RAVELIN_FIXTURES) / "xml/doc";
const fs::path kShared = fs::path(RAVELIN_SHARED_DIR);

// One message as the log received it. The assertions below pair severity 0 with errors and
// severity 1 with warnings.
struct Line {
  std::string text;
  int kind;
  int severity;
};

// Keeps messages in order of arrival. The text is copied into a std::string, so a recorded line
// does not depend on the caller's string.
class RecordingLog : public KOVIExchangeLogError {
  KOV_IMPLEMENTS(RecordingLog, KOVIExchangeLogError)
 public:
  HRESULT AddLine(const KOVUnicodeString& text, int kind, int severity) override {
    lines.push_back({text.str(), kind, severity});
    return S_OK;
  }
  HRESULT CloseLog() override { return S_OK; }
  std::vector<Line> lines;
};

// Outcome of one run. It holds a reference to the document, so the node tree and any temporary
// directory can still be inspected after Run returns, and it lets go of the document when it
// leaves scope.
struct Import {
  HRESULT hr = E_FAIL;
  std::vector<Line> lines;
  KOVVar<KOVStepXMLInputDocument> doc;

  // Matches a fragment of the text, but kind must be 0 and severity must be equal. A message of
  // another kind is not found even if its text fits.
  bool Has(const std::string& fragment, int severity) const {
    for (const auto& l : lines)
      if (l.text.find(fragment) != std::string::npos && l.kind == 0 && l.severity == severity) return true;
    return false;
  }
  // Counts severity 0 whatever the kind, so it is wider than Has.
  int Errors() const {
    int n = 0;
    for (const auto& l : lines) n += l.severity == 0;
    return n;
  }
};

// Gives each test its own directory, schema root and options object. The resource variable and the
// options are shared by the whole process, so TearDown has to undo both before the next test
// starts.
class XmlDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("ravelin-xmldoc");
    ASSERT_FALSE(dir.empty());
    // A resource root whose schema folder holds the small test schema directly.
    fs::create_directories(dir / "res/resources/STEPAP242_XSD");
    // The schema is copied, not linked, because a test may overwrite it; the fixture itself must
    // stay as it is.
    fs::copy_file(kDoc / "test_schema.xsd", dir / "res/resources/STEPAP242_XSD/bom.xsd");
    UseResources((dir / "res").string());
    // Run and SetOption work on this one instance. Run dereferences it when options are given, so
    // it has to exist before then.
    KOVStepOptionsFromVURN::CreateInstance();
  }
  void TearDown() override {
    KOVStepOptionsFromVURN::DeleteInstance();
    unsetenv("RAVELIN_RESOURCES");
    fs::remove_all(dir);
  }
  // The last argument lets a test replace the root that SetUp chose.
  void UseResources(const std::string& roots) { setenv("RAVELIN_RESOURCES", roots.c_str(), 1); }

  // Performs one import with a fresh document and a fresh log. The options go into the shared
  // instance before Initialize and stay there afterwards: a second Run in the same test still sees
  // them unless the instance is recreated.
  Import Run(const fs::path& path, const std::map<std::string, std::string>& options = {}) {
    Import out;
    for (const auto& [name, value] : options) KOVStepOptionsFromVURN::GetInstance()->SetVURNConversionOptionForStep(name, value);
    KOVVar<RecordingLog> log;
    log.Attach(new RecordingLog);
    out.doc.Attach(new KOVStepXMLInputDocument);
    out.doc->SetLogError(log.get());
    out.hr = out.doc->Initialize(path.string());
    // Copied because the local log goes out of scope on return, while the assertions read the
    // lines later.
    out.lines = log->lines;
    return out;
  }
  // Creates missing parent folders, so a name such as elsewhere/spy.xsd works, and returns the
  // full path.
  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before anyone opens it.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path dir;
};

// The result code tells how the pass ended: E_ABORT when a name with .xsd stopped it early, S_OK
// when it ran to the end of the file. In the second case the location may still hold a token, such
// as urn:a.
TEST(XmlSchemaPrePass, KeepsTheFirstTokenNamingAnXsdFile) {
  struct Case {
    const char* name;
    std::string xml;
    const char* location;
    HRESULT hr;
  };
  // The blanks at both ends let the declaration stand between an element name and the next
  // attribute.
  const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";
  std::vector<Case> cases = {
      // The pass stops at the root: the broken rest of the file is never read.
      {"namespace and schema", "<Uos" + xsi + "xsi:schemaLocation=\"urn:a http://x.org/s/bom.xsd urn:b\"><a></b>",
       "http://x.org/s/bom.xsd", E_ABORT},
      {"namespace only: the whole file is read", "<Uos" + xsi + "xsi:schemaLocation=\"urn:a\"><a/></Uos>", "urn:a",
       S_OK},
      {"no location", "<Uos><a/></Uos>", "", S_OK},
      {".xsd alone does not stop", "<Uos" + xsi + "xsi:schemaLocation=\"urn:a .xsd\"/>", ".xsd", S_OK},
      {"name compared without case", "<Uos" + xsi + "xsi:SCHEMALOCATION=\"urn:a DomainModel.xsd\"/>", "DomainModel.xsd",
       E_ABORT},
      {"a later element", "<Uos><Header x=\"1\"/><D" + xsi + "xsi:schemaLocation=\"u s.xsd\"/><a></b>", "s.xsd",
       E_ABORT},
      {"a declared Latin-1 file without one", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Uos><a/></Uos>", "",
       S_OK},
  };
  // The name lies a megabyte into the file.
  const std::string head = "<Uos" + xsi + "><!--";
  // The blanks put between head and tail lie inside an XML comment, so they move the attribute
  // without changing what the parser reports.
  const std::string tail = "--><D xsi:";
  const size_t boundary = size_t{1} << 20;
  // Head, blanks and tail together are boundary - 5 bytes long. The attribute name therefore
  // starts five bytes before the 1048576 mark: "schem" lies in front of it and "aLocation" behind
  // it. A search that reads blocks of that size and does not join them would miss the name.
  cases.push_back({"a name far into the file",
                   head + std::string(boundary - 5 - head.size() - tail.size(), ' ') + tail +
                       "schemaLocation=\"u far.xsd\"/><a></b>",
                   "far.xsd", E_ABORT});
  // UTF-16 hides the name from a byte scan: the parser still finds it.
  std::string utf16 = "\xFF\xFE";
  // A zero byte after each ASCII character gives little-endian UTF-16, which agrees with the byte
  // order mark FF FE. The two-character string is built from a list because a plain literal would
  // end at the zero.
  for (char c : "<Uos" + xsi + "xsi:schemaLocation=\"u wide.xsd\"/>") utf16 += std::string{c, '\0'};
  cases.push_back({"UTF-16", utf16, "wide.xsd", E_ABORT});
  const std::string templ = MakeTempDir("ravelin-prepass").string();
  ASSERT_FALSE(templ.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = templ + "/doc.stpx";
    // The same path is used for each case; opening it for output truncates what the previous case
    // left.
    std::ofstream(path, std::ios::binary) << c.xml;
    KOVVar<KOVStepXMLXSDChooser> chooser;
    chooser.Attach(new KOVStepXMLXSDChooser);
    // The initial text shows that the call writes its result even when it finds nothing: the cases
    // without a location expect an empty string, not this one.
    KOVUnicodeString location("untouched");
    EXPECT_EQ(KOVStepXMLXSDChooser::GetSchemaLocation(chooser.get(), path, location), c.hr);
    EXPECT_EQ(location.str(), c.location);
  }
  fs::remove_all(templ);
}

// A validation error makes the import fail only when both options are set, the mode to TRUE and
// the check to strict. One option alone is not enough, and the value is compared with case:
// "Strict" leaves the import at S_OK. Under the same two options a file with mere warnings still
// passes.
TEST_F(XmlDocumentTest, SeverityRule) {
  struct Case {
    const char* file;
    std::map<std::string, std::string> options;
    HRESULT hr;
  };
  const std::vector<Case> cases = {
      {"one_part.stpx", {{"STP_to_PDM_Mode", "TRUE"}, {"VURN_STP_XSDCHECKMODE", "strict"}}, S_OK},
      {"warning_only.stpx", {{"STP_to_PDM_Mode", "TRUE"}, {"VURN_STP_XSDCHECKMODE", "strict"}}, S_OK},
      {"validation_error.stpx", {}, S_OK},
      {"validation_error.stpx", {{"VURN_STP_XSDCHECKMODE", "strict"}}, S_OK},
      {"validation_error.stpx", {{"STP_to_PDM_Mode", "TRUE"}}, S_OK},
      {"validation_error.stpx", {{"STP_to_PDM_Mode", "TRUE"}, {"VURN_STP_XSDCHECKMODE", "Strict"}}, S_OK},
      {"validation_error.stpx", {{"STP_to_PDM_Mode", "TRUE"}, {"VURN_STP_XSDCHECKMODE", "strict"}}, E_FAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.options.size()) + " options");
    // Recreating the instance drops the options of the case before. Without this, strict would
    // carry over into later cases.
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepOptionsFromVURN::CreateInstance();
    Import run = Run(kDoc / c.file, c.options);
    EXPECT_EQ(run.hr, c.hr);
    bool failed = run.hr == E_FAIL;
    EXPECT_EQ(run.Has("ERROR! Parsing of the xml file failed:", 0), failed);
    EXPECT_EQ(run.doc->GetNodeContainer() != nullptr, !failed);
    // Shows that the schema was found. Otherwise S_OK could simply mean that nothing was
    // validated.
    EXPECT_FALSE(run.Has("XSD file not accessible", 1));
  }
}

TEST_F(XmlDocumentTest, ValidationErrorsAreReportedAndTheFileIsImported) {
  Import run = Run(kDoc / "validation_error.stpx");
  EXPECT_EQ(run.hr, S_OK);
  EXPECT_TRUE(run.Has("ERROR! The error raised by the parser is:", 0));
  ASSERT_NE(run.doc->GetNodeContainer(), nullptr);
  EXPECT_NE(run.doc->GetNodeContainer()->FindNode("v1"), nullptr);
}

TEST_F(XmlDocumentTest, WithoutSchemaTheFileIsParsedUnvalidated) {
  // This root does not exist, so no schema can be found below it.
  UseResources((dir / "nothing-here").string());
  Import run = Run(kDoc / "validation_error.stpx");
  EXPECT_EQ(run.hr, S_OK);
  EXPECT_TRUE(run.Has("WARNING! XSD file not accessible, the validation will not be performed", 1));
  // The same file logs an error when the schema is present, so a count of zero shows that
  // validation was really skipped.
  EXPECT_EQ(run.Errors(), 0);
}

// These failures need no strict option: they end in E_FAIL with default options, and the partly
// built tree is not handed out.
TEST_F(XmlDocumentTest, BrokenFilesFail) {
  for (const char* file : {"truncated.stpx", "empty.stpx", "external_entity.stpx", "billion_laughs.stpx"}) {
    SCOPED_TRACE(file);
    Import run = Run(kDoc / file);
    EXPECT_EQ(run.hr, E_FAIL);
    EXPECT_TRUE(run.Has("ERROR! The error raised by the parser is:", 0));
    EXPECT_TRUE(run.Has("ERROR! Parsing of the xml file failed:", 0));
    EXPECT_EQ(run.doc->GetNodeContainer(), nullptr);
    // Text from expanded entities must not reach the log, not even as part of an error message.
    for (const auto& l : run.lines) EXPECT_EQ(l.text.find("lollol"), std::string::npos);
  }
}

// Notes each step count it is given, so both the value and the number of calls can be checked.
class RecordingProgress : public KOVIExchangeAdvProgressTask {
  KOV_IMPLEMENTS(RecordingProgress, KOVIExchangeAdvProgressTask)
 public:
  HRESULT NotifyProgress(int) override { return S_OK; }
  HRESULT SetNumberOfSteps(int count) override {
    steps.push_back(count);
    return S_OK;
  }
  std::vector<int> steps;
};

// one_part.stpx has three part views, so the display is told 3 - 1 = 2 steps. The file with
// nothing to read must not add an entry, which is why a single 2 is expected after two imports.
TEST_F(XmlDocumentTest, TheProgressDisplayGetsOneStepPerPartViewAfterTheFirst) {
  KOVVar<RecordingProgress> progress;
  progress.Attach(new RecordingProgress);
  KOVDisplayAdvController::SetCurrentController(KOVIExchangeAdvProgressTask_var(progress.get()));
  EXPECT_EQ(Run(kDoc / "one_part.stpx").hr, S_OK);
  EXPECT_EQ(Run(kDoc / "nothing_to_read.stpx").hr, S_FALSE);
  // The current controller is shared state. It is cleared before the local object goes out of
  // scope, so later imports do not report to it.
  KOVDisplayAdvController::SetCurrentController(nullptr);
  EXPECT_EQ(progress->steps, std::vector<int>{2});
}

TEST_F(XmlDocumentTest, FilesThatCannotBeReadFailBeforeTheParse) {
  // Opening a pipe for reading normally blocks until a writer appears, and here none does. An
  // import that simply opened it would hang instead of failing.
  fs::path fifo = dir / "pipe.stpx";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& path : {dir / "missing.stpx", fifo, dir}) {
    SCOPED_TRACE(path.string());
    Import run = Run(path);
    EXPECT_EQ(run.hr, E_FAIL);
    ASSERT_FALSE(run.lines.empty());
    // Compared directly because this message has kind 4, which Has does not accept. It must also
    // be the last line, after whatever was logged before it.
    EXPECT_EQ(run.lines.back().text,
              "KOVStepXMLInputDocument: ERROR! Input Source Creation failed from file: " + path.string());
    EXPECT_EQ(run.lines.back().kind, 4);
    EXPECT_EQ(run.lines.back().severity, 2);
  }
}

TEST_F(XmlDocumentTest, ASchemaThatDoesNotLoadMeansNoValidation) {
  // Overwrites the copy made by SetUp with a schema that is not well-formed: the root element is
  // never closed. The file exists, so this takes another path than a missing schema but must end
  // in the same warning.
  std::ofstream(dir / "res/resources/STEPAP242_XSD/bom.xsd", std::ios::trunc) << "<xs:schema xmlns:xs=\"oops\">";
  Import run = Run(kDoc / "validation_error.stpx");
  EXPECT_EQ(run.hr, S_OK);
  EXPECT_TRUE(run.Has("WARNING! XSD file not accessible, the validation will not be performed", 1));
  EXPECT_EQ(run.Errors(), 0);
}

// S_FALSE counts as success for SUCCEEDED, so callers that need to know about an empty result must
// compare the code itself. Unlike after a failed parse, the tree stays available.
TEST_F(XmlDocumentTest, NothingToReadKeepsTheTree) {
  Import run = Run(kDoc / "nothing_to_read.stpx");
  EXPECT_EQ(run.hr, S_FALSE);
  EXPECT_TRUE(run.Has("WARNING! There is no information that can be processed by the system in", 1));
  ASSERT_NE(run.doc->GetNodeContainer(), nullptr);
  EXPECT_NE(run.doc->GetNodeContainer()->FindNode("p1"), nullptr);
}

// The order of these steps matters: the same document goes from unused, through refused calls, to
// one successful import and a refused second one.
TEST_F(XmlDocumentTest, CallsOutsideTheImport) {
  KOVVar<KOVStepXMLInputDocument> doc;
  doc.Attach(new KOVStepXMLInputDocument);
  KOVIExchangeRepresentation_var rep;
  EXPECT_EQ(doc->GetRepresentation("ProductStructureRepresentation", rep), E_FAIL);
  // An empty path is refused without using up the document: the real Initialize further down still
  // succeeds on the same object.
  EXPECT_EQ(doc->Initialize(""), E_INVALIDARG);
  KOVUnicodeString text;
  EXPECT_EQ(doc->GetDocumentPATH(text), E_NOTIMPL);
  EXPECT_EQ(doc->Close(), E_NOTIMPL);
  EXPECT_EQ(doc->SetOption("MultiRoot", "True"), S_OK);
  KOVUnicodeString value;
  EXPECT_TRUE(KOVStepOptionsFromVURN::GetInstance()->GetOption("MultiRoot", value));
  KOVStepOptionsFromVURN::DeleteInstance();
  // Without the shared instance the call reports failure; it does not create a new one.
  EXPECT_EQ(doc->SetOption("MultiRoot", "True"), E_FAIL);
  // Put back because the rest of the test runs an import.
  KOVStepOptionsFromVURN::CreateInstance();

  EXPECT_EQ(doc->Initialize((kDoc / "one_part.stpx").string()), S_OK);
  // A document imports once. The second call is refused, and the tree of the first import is still
  // there with its three part views.
  EXPECT_EQ(doc->Initialize((kDoc / "one_part.stpx").string()), E_UNEXPECTED);
  EXPECT_EQ(doc->GetNodeContainer()->GetPartViewCount(), 3u);

  // Checks that the component can also be made from its registered name through the input document
  // interface.
  KOVIExchangeInputDocument_var byName;
  EXPECT_EQ(KOVInstantiateComponent("stpimpxml", KOVIExchangeInputDocument::ClassIID(), byName.Out()), S_OK);
  EXPECT_TRUE(byName);
}

TEST_F(XmlDocumentTest, WithoutALogMessagesGoToTheErrorChannel) {
  // The error channel outlives a test. It is emptied first so that old messages cannot satisfy the
  // check, and again at the end so that these do not reach later tests.
  KOVResetExchangeErr();
  KOVVar<KOVStepXMLInputDocument> doc;
  doc.Attach(new KOVStepXMLInputDocument);
  EXPECT_EQ(doc->Initialize((kDoc / "truncated.stpx").string()), E_FAIL);
  bool parserMessage = false;
  for (const auto& m : GetExchangeErr()->GetMessages())
    parserMessage |= m.text.find("ERROR! Parsing of the xml file failed:") != std::string::npos && m.severity == 0;
  EXPECT_TRUE(parserMessage);
  KOVResetExchangeErr();
}

TEST_F(XmlDocumentTest, TheDocumentsOwnSchemaLocationIsNeverOpened) {
  // The schema is deliberately broken. If the parser opened it, its complaints would show up in
  // the log; an empty log is the proof that it did not.
  std::string spy = Write("elsewhere/spy.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><broken");
  std::string doc = Write("spy.stpx",
                          "<Uos xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"urn:spy " +
                              spy + "\" xsi:noNamespaceSchemaLocation=\"" + spy +
                              "\"><Part uid=\"p\"><Versions><PartVersion uid=\"pv\"><Views><PartView uid=\"v\"/>"
                              "</Views></PartVersion></Versions></Part></Uos>");
  Import run = Run(doc);
  EXPECT_EQ(run.hr, S_OK);
  EXPECT_TRUE(run.lines.empty());
}

// gzip and a one-entry zip: the two forms compressed files come in.
void WriteGzip(const fs::path& path, const std::string& data) {
  // The file is complete once gzclose has written the remaining data and the trailer, so it has to
  // be closed before it is imported.
  gzFile f = gzopen(path.c_str(), "wb");
  gzwrite(f, data.data(), static_cast<unsigned>(data.size()));
  gzclose(f);
}

// entryName is the zip's own name for its one entry, which must never choose where data goes.
void WriteZip(const fs::path& path, const std::string& entryName, const std::string& data) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  // The final 0 leaves ownership of the buffer with the caller. libzip reads it as late as
  // zip_close, so data must live until then.
  zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
  ASSERT_GE(zip_file_add(archive, entryName.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
  ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(XmlDocumentTest, CompressedFilesAreParsedFromATemporaryCopy) {
  std::string xml = xmltest::ReadText(kDoc / "one_part.stpx");
  // The second value selects the form, and for a zip it is also the entry name. The last entry
  // tries to climb two folders up.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"packed.stpXZ", "gzip"}, {"packed.stpxZ", "gzip"}, {"zipped.stpXZ", "zip"}, {"escaping.stpxZ", "../../escape.stpx"}};
  for (const auto& [name, form] : cases) {
    SCOPED_TRACE(name);
    fs::path packed = dir / name;
    if (std::string(form) == "gzip")
      WriteGzip(packed, xml);
    else
      WriteZip(packed, form, xml);
    // The unpacked name comes from the packed file, not from the zip entry: packed.stpXZ becomes
    // packed.stpx.
    const std::string unpacked = fs::path(name).replace_extension(".stpx").string();
    fs::path temp;
    {
      // The inner block ends the life of the document. Its temporary directory exists while it
      // lives and is checked to be gone right after the block.
      Import run = Run(packed);
      EXPECT_EQ(run.hr, S_OK);
      temp = run.doc->GetTemporaryDirectory().str();
      ASSERT_FALSE(temp.empty());
      EXPECT_TRUE(fs::is_directory(temp));
      EXPECT_EQ(run.doc->GetFilePath().str(), (temp / unpacked).string());
      EXPECT_TRUE(fs::exists(temp / unpacked));
      EXPECT_EQ(run.doc->GetNodeContainer()->GetPartViewCount(), 3u);
      // The root node names the file the user gave, not the temporary copy, which would be useless
      // once it is deleted. Path ends with a slash.
      EXPECT_EQ(run.doc->GetNodeContainer()->GetRootNode()->GetAttribute("FilePath").str(), packed.string());
      EXPECT_EQ(run.doc->GetNodeContainer()->GetRootNode()->GetAttribute("Path").str(), dir.string() + "/");
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::exists(packed));
    // Starting from temp, ../../escape.stpx leads two levels up. One level up is checked as well,
    // in case part of the name was dropped.
    EXPECT_FALSE(fs::exists(temp.parent_path() / "escape.stpx"));
    EXPECT_FALSE(fs::exists(temp.parent_path().parent_path() / "escape.stpx"));
  }
}

TEST_F(XmlDocumentTest, ABrokenArchiveFailsAndLeavesNothingBehind) {
  fs::path packed = dir / "broken.stpXZ";
  // The four leading bytes are the signature of a zip entry, so the content looks like a zip
  // although the rest is not. The blank also ends the hex escape.
  std::ofstream(packed, std::ios::binary) << "PK\x03\x04 this is not a zip archive";
  fs::path temp;
  {
    Import run = Run(packed);
    EXPECT_EQ(run.hr, E_UNEXPECTED);
    temp = run.doc->GetTemporaryDirectory().str();
  }
  // The path may be empty if the import gave up before it had a directory; only a named one can be
  // checked for removal.
  if (!temp.empty()) {
    EXPECT_FALSE(fs::exists(temp));
  }
  EXPECT_TRUE(fs::exists(packed));
}

TEST_F(XmlDocumentTest, ABusinessObjectModelFileValidatesAgainstTheRealSchema) {
  if (!fs::exists(kShared / "resources/STEPAP242_XSD/Ed1/bom.xsd")) GTEST_SKIP() << "no shared schemas";
  UseResources(kShared.string());
  const fs::path bom = fs::path(RAVELIN_FIXTURES) / "xml/bom";
  Import good = Run(bom / "must-validate.stpx");
  EXPECT_EQ(good.hr, S_OK);
  EXPECT_TRUE(good.lines.empty());

  Import bad = Run(bom / "must-fail-validation.stpx");
  EXPECT_EQ(bad.hr, S_OK);
  EXPECT_TRUE(bad.Has("ERROR! The error raised by the parser is:", 0));
  EXPECT_FALSE(bad.Has("ERROR! Parsing of the xml file failed:", 0));
  ASSERT_NE(bad.doc->GetNodeContainer(), nullptr);

  // The strict run comes last because its options stay in the shared instance. Placed earlier, it
  // would make the plain run of the same file fail too.
  Import strict = Run(bom / "must-fail-validation.stpx", {{"STP_to_PDM_Mode", "TRUE"}, {"VURN_STP_XSDCHECKMODE", "strict"}});
  EXPECT_EQ(strict.hr, E_FAIL);
  EXPECT_TRUE(strict.Has("ERROR! Parsing of the xml file failed:", 0));
}

TEST_F(XmlDocumentTest, CorpusFilesParseWithoutTheirUnknownSchema) {
  fs::path corpus = kShared / "corpus/xml";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus";
  UseResources(kShared.string());
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++seen;
    Import run = Run(entry.path());
    // Accepts S_FALSE as well as S_OK, since a corpus file may hold nothing to import.
    EXPECT_TRUE(SUCCEEDED(run.hr));
    EXPECT_TRUE(run.Has("WARNING! XSD file not accessible, the validation will not be performed", 1));
    EXPECT_EQ(run.Errors(), 0);
    ASSERT_NE(run.doc->GetNodeContainer(), nullptr);
    EXPECT_FALSE(run.doc->GetNodeContainer()->GetNodes().empty());
  }
  // Keeps the test from passing on a folder without .xml files.
  EXPECT_GT(seen, 0);
}

// The validation switch is read when the library loads: the test runs itself again with it set.
TEST_F(XmlDocumentTest, DisabledValidationLoadsNoSchema) {
  // Without the variable this process is the parent: it starts the program again and judges only
  // the exit code. The child finds the variable set and goes on to the import at the end.
  if (!std::getenv("DISABLE_XSD_VALIDATION")) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("DISABLE_XSD_VALIDATION", "", 1);
      // A plain fork would keep the library as already loaded. Replacing the process image loads
      // it again with the variable in place, and the filter limits the child to this test.
      execl("/proc/self/exe", "test_xml", "--gtest_filter=XmlDocumentTest.DisabledValidationLoadsNoSchema",
            static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and buffers inherited from the
      // parent, and 127 makes the parent's check fail.
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return;
  }
  Import run = Run(kDoc / "validation_error.stpx");
  EXPECT_EQ(run.hr, S_OK);
  // Not even the warning about a missing schema appears, so switching validation off differs from
  // not finding a schema.
  EXPECT_TRUE(run.lines.empty());
}
}  // namespace
