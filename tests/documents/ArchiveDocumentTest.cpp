// The archive document "stpimparchive": archives made here, roots of every kind, hostile entries, pending options.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "DocumentHarness.h"
#include "KOVStepArchiveInputDocument.h"
#include "KOVStepXMLInputDocument.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes a gzip stream in memory for the compressed root entries. compressBound is meant for the
// zlib wrapper, so the extra 64 bytes leave room for the larger gzip header and trailer.
std::string Gzipped(const std::string& bytes) {
  std::string out(compressBound(static_cast<uLong>(bytes.size())) + 64, '\0');
  z_stream z{};
  // Adding 16 to the window bits of 15 makes zlib write a gzip wrapper instead of its own.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // One call with Z_FINISH is enough because the buffer holds the worst case. total_out then gives
  // the real length, and it must be read before deflateEnd.
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Collects the text of each log line in order and drops the two numbers, so a test can compare the
// whole log with a list of strings.
class RecordingLog : public KOVIExchangeLogError {
  KOV_IMPLEMENTS(RecordingLog, KOVIExchangeLogError)
 public:
  HRESULT AddLine(const KOVUnicodeString& text, int, int) override {
    lines.push_back(text.str());
    return S_OK;
  }
  HRESULT CloseLog() override { return S_OK; }
  std::vector<std::string> lines;
};

struct Entry {
  std::string name;
  std::string content;
};

// Each test gets its own folder, with archives written directly in it and TMPDIR pointing at its
// "tmp" subfolder. What the documents unpack therefore stays apart from the archives, and Unpacked
// can prove that nothing was left behind. TMPDIR must be redirected before a document is
// initialized.
class ArchiveDocumentTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    _dir = MakeTempDir("ravelin-archive");
    ASSERT_FALSE(_dir.empty());
    // The documents unpack below this test's own folder.
    _savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    // The folder has to exist before documents create their own directories below it.
    fs::create_directory(_dir / "tmp");
    ::setenv("TMPDIR", (_dir / "tmp").c_str(), 1);
  }
  void TearDown() override {
    // An empty saved value stands for a variable that was not set, so it is removed rather than
    // set to an empty path.
    if (_savedTmp.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", _savedTmp.c_str(), 1);
    fs::remove_all(_dir);
    DocumentTest::TearDown();
  }

  // Writes an archive into the test folder and answers its path. Entry names go in unchanged,
  // which lets a case include "../evil.stp".
  std::string MakeArchive(const std::vector<Entry>& entries, const std::string& name = "model.stpa") {
    const std::string path = (_dir / name).string();
    // The signature of 4 bytes plus 18 zero bytes gives the 22 bytes of an end record without a
    // comment.
    if (entries.empty()) {
      // libzip writes no file for an archive without entries: the end record alone is an empty archive.
      std::ofstream(path, std::ios::binary) << std::string("PK\x05\x06", 4) << std::string(18, '\0');
      return path;
    }
    int error = 0;
    // ZIP_TRUNCATE matters because the table tests reuse the name model.stpa: without it, entries
    // of the previous case would still be in the archive.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    for (const Entry& e : entries) {
      // A deque does not move its elements when it grows at the end, so the buffer addresses given
      // to libzip stay valid. In a vector, growth could move short strings and change their data
      // pointers.
      _keep.push_back(e.content);
      // The last argument, 0, tells libzip not to free the buffer, which belongs to _keep.
      zip_source_t* source = zip_source_buffer(zip, _keep.back().data(), _keep.back().size(), 0);
      EXPECT_GE(zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << e.name;
    }
    // The archive is written to disk only here, so a failure to read a source or write the file
    // shows up at this call.
    EXPECT_EQ(zip_close(zip), 0);
    return path;
  }

  // Creates the document through the component factory, as a client would, then casts to the
  // concrete class to reach its inner document, temporary directory and pending options. The
  // result is null if either step fails.
  static KOVVar<KOVStepArchiveInputDocument> NewDocument() {
    KOVIExchangeInputDocument_var document;
    EXPECT_EQ(KOVInstantiateComponent("stpimparchive", IID_KOVIExchangeInputDocument, document.Out()), S_OK);
    return KOVVar<KOVStepArchiveInputDocument>(
        document ? dynamic_cast<KOVStepArchiveInputDocument*>(document->GetImpl()) : nullptr);
  }

  // Everything under the test's temporary folder for unpacking.
  std::set<std::string> Unpacked() const {
    // Paths are relative to the temporary folder and include directories, so an empty set means
    // that not even an empty folder remains.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(_dir / "tmp"))
      names.insert(fs::relative(entry.path(), _dir / "tmp").string());
    return names;
  }

  static std::string Part() { return ReadFile(Fixture("part_single.stp")); }
  static std::string Assembly() { return ReadFile(Fixture("asm_basic.stp")); }
  static std::string Xml() { return ReadFile(fs::path(RAVELIN_FIXTURES) / "xml/doc/one_part.stpx"); }

  fs::path _dir;
  std::string _savedTmp;
  std::deque<std::string> _keep;  // libzip reads the buffers when the archive is closed
};

TEST_F(ArchiveDocumentTest, TheRootIsReadByTheDocumentOfItsKind) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    const char* root;
    bool xml;
  };
  const Case cases[] = {
      {"Part 21 root", {{"docs/readme.txt", "r"}, {"part.stp", Part()}}, "part.stp", false},
      {"Part 21 root in upper case", {{"PART.STEP", Part()}}, "PART.STEP", false},
      {"compressed Part 21 root", {{"part.stpz", Gzipped(Part())}}, "part.stpz", false},
      {"compressed root named .stepz", {{"part.stepz", Gzipped(Part())}}, "part.stepz", false},
      {"XML root", {{"one_part.stpx", Xml()}}, "one_part.stpx", true},
      {"compressed XML root", {{"one_part.stpxZ", Gzipped(Xml())}}, "one_part.stpxZ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left in the process, so that each row starts alike.
    ResetProcessState();
    KOVVar<KOVStepArchiveInputDocument> document = NewDocument();
    ASSERT_TRUE(document);
    const std::string archive = MakeArchive(c.entries);
    EXPECT_EQ(document->Initialize(archive), S_OK);
    ASSERT_NE(document->GetInnerDocument(), nullptr);
    // The concrete class behind the interface shows which reader was chosen for the root's
    // extension.
    KOVBaseUnknown* inner = document->GetInnerDocument()->GetImpl();
    if (c.xml) {
      EXPECT_NE(dynamic_cast<KOVStepXMLInputDocument*>(inner), nullptr);
    } else {
      KOVStepInputDocument* part = dynamic_cast<KOVStepInputDocument*>(inner);
      ASSERT_NE(part, nullptr);
      ASSERT_NE(part->GetSdaiLink(), nullptr);
      // Finding the product name proves that the content was really read, for the compressed roots
      // as well as the plain ones.
      EXPECT_EQ(part->GetSdaiLink()->GetProd(0)->name.str(), "Bracket");
      // Declared in this inner block so that the reference is gone before the document is released
      // below.
      KOVIExchangeRepresentation_var structure;
      EXPECT_EQ(document->GetRepresentation("ProductStructureRepresentation", structure), S_OK);
      EXPECT_TRUE(structure);
    }
    // The path is copied now because the document can no longer be asked once it is released.
    const std::string temporary = document->GetTemporaryDirectory().str();
    EXPECT_EQ(fs::path(temporary).parent_path(), _dir / "tmp");
    // The root keeps its archive name in the temporary directory, so a compressed root is still
    // found as part.stpz.
    EXPECT_TRUE(fs::exists(fs::path(temporary) / c.root));
    if (!c.xml) {
      EXPECT_EQ(document->Close(), S_OK);
    }
    document = nullptr;
    // Released with the document, inner document first.
    EXPECT_FALSE(fs::exists(temporary));
  }
  EXPECT_TRUE(Unpacked().empty());
}

TEST_F(ArchiveDocumentTest, ArchivesThatCannotBeReadFailWithTheirLogLines) {
  // The log lines are compared in full, including the leading space, so a change of wording in the
  // document fails here. An unsupported root gives two lines: one for the format and one for the
  // inner document that could not be created.
  const std::string noRoot = " KOVStepArchiveInputDocument::Initialize: ERROR : Could not read root file path from STPA!";
  const std::string unsupported = " KOVStepArchiveInputDocument::Initialize: ERROR : Root file format is unsupported!";
  const std::string noDocument =
      " KOVStepArchiveInputDocument::Initialize: ERROR : Could not instantiate KOVIExchangeInputDocument with ";
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::vector<std::string> log;
    // The escaping entry logs the same line as an empty archive, so only this text tells the two
    // apart for the user.
    const char* message;  // in the error the user reads
  };
  const Case cases[] = {
      {"empty archive", {}, {noRoot}, "the archive holds no STEP or XML file"},
      {"no STEP or XML file", {{"readme.txt", "r"}}, {noRoot}, "the archive holds no STEP or XML file"},
      {"unsupported root", {{"model.p21", Part()}}, {unsupported, noDocument}, "neither a Part 21 nor"},
      {"entry escaping the folder", {{"part.stp", Part()}, {"../evil.stp", "evil"}}, {noRoot},
       "unsafe entry name: ../evil.stp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProcessState();
    KOVVar<KOVStepArchiveInputDocument> document = NewDocument();
    ASSERT_TRUE(document);
    KOVVar<RecordingLog> log;
    log.Attach(new RecordingLog());
    // The call reports failure, yet the log is kept: the lines compared below arrive through it
    // during Initialize.
    EXPECT_EQ(document->SetLogError(log.get()), E_FAIL);  // no inner document yet
    EXPECT_EQ(document->Initialize(MakeArchive(c.entries)), E_FAIL);
    EXPECT_EQ(log->lines, c.log);
    bool said = false;
    // Any one of the messages may carry the text, since a failed Initialize can report more than
    // one.
    for (const auto& message : MessagesWithKey("KOVStepMsg.SimpleMsg"))
      said = said || message.text.find(c.message) != std::string::npos;
    EXPECT_TRUE(said) << c.message;
    KOVIExchangeRepresentation_var representation;
    // After a failed Initialize the document stays usable as an object, but these calls fail as
    // well.
    EXPECT_EQ(document->GetRepresentation("ProductStructureRepresentation", representation), E_FAIL);
    EXPECT_EQ(document->Close(), E_FAIL);
    // The temporary directory is known even after the failure, and releasing the document must
    // still remove it.
    const fs::path temporary = document->GetTemporaryDirectory().str();
    document = nullptr;
    EXPECT_FALSE(fs::exists(temporary));
  }
  // Nothing was written beside the archive or above the temporary folder.
  EXPECT_FALSE(fs::exists(_dir / "evil.stp"));
  EXPECT_FALSE(fs::exists(_dir / "part.stp"));
  EXPECT_TRUE(Unpacked().empty());
}

// Two acceptable entries, one in nested folders, come before the escaping one. If entries were
// unpacked one by one until the bad name was met, a, b, c or the part files would show up in the
// listing.
TEST_F(ArchiveDocumentTest, AnEscapingEntryLeavesNothingInTheTemporaryDirectory) {
  KOVVar<KOVStepArchiveInputDocument> document = NewDocument();
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Initialize(MakeArchive({{"a/part.stp", Part()}, {"b/c/more.stp", Part()}, {"../evil.stp", "e"}})),
            E_FAIL);
  std::set<std::string> left;
  // Listed while the document is still alive, since its release removes the directory. Folder
  // names are collected too.
  for (const auto& entry : fs::recursive_directory_iterator(document->GetTemporaryDirectory().str()))
    left.insert(entry.path().filename().string());
  // The copy of the archive stays until the document goes; nothing it held was unpacked.
  EXPECT_EQ(left, std::set<std::string>{"model.stpa"});
  EXPECT_FALSE(fs::exists(_dir / "evil.stp"));
  // The temporary directory lies directly below "tmp", so "../evil.stp" would resolve to this
  // path; the check above covers one level higher.
  EXPECT_FALSE(fs::exists(_dir / "tmp" / "evil.stp"));
}

// Options set before Initialize have no inner document to go to, so the archive document holds
// them and hands them over before the inner one opens the root.
TEST_F(ArchiveDocumentTest, PendingOptionsReachTheInnerDocumentBeforeItOpens) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> options;
    HRESULT result;
  };
  // A pure part is refused on an assembly: the option must be there when the inner document opens.
  const Case cases[] = {
      {"without the option", {}, S_OK},
      {"PurePartWanted", {{"PurePartWanted", "TRUE"}}, E_FAIL},
      {"a later value replaces the earlier one", {{"PurePartWanted", "TRUE"}, {"PurePartWanted", "FALSE"}}, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProcessState();
    KOVVar<KOVStepArchiveInputDocument> document = NewDocument();
    ASSERT_TRUE(document);
    for (const auto& [name, value] : c.options) EXPECT_EQ(document->SetOption(name, value), S_OK);
    // Setting the same name twice replaces the value instead of adding an entry, so the row with
    // two settings still counts one.
    EXPECT_EQ(document->GetPendingOptions().size(), c.options.empty() ? 0u : 1u);
    EXPECT_EQ(document->Initialize(MakeArchive({{"assembly.stp", Assembly()}})), c.result);
    // The list is emptied even in the row where Initialize fails, so the options cannot be applied
    // a second time.
    EXPECT_TRUE(document->GetPendingOptions().empty());
  }
}

// A null path is an invalid argument, while a readable Part 21 file with the wrong extension is an
// ordinary failure. Both are turned down before a temporary directory is created, hence the null
// path and the empty folder.
TEST_F(ArchiveDocumentTest, OnlyArchivesAreOpened) {
  KOVVar<KOVStepArchiveInputDocument> document = NewDocument();
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Initialize(KOVUnicodeString()), E_INVALIDARG);
  EXPECT_EQ(document->Initialize(Fixture("part_single.stp")), E_FAIL);
  EXPECT_TRUE(document->GetTemporaryDirectory().IsNull());
  EXPECT_TRUE(Unpacked().empty());
  // The extension in any letter case.
  KOVVar<KOVStepArchiveInputDocument> upper = NewDocument();
  EXPECT_EQ(upper->Initialize(MakeArchive({{"part.stp", Part()}}, "MODEL.STPA")), S_OK);
  KOVUnicodeString text;
  // These getters answer E_NOTIMPL even after a successful Initialize, so callers cannot get the
  // archive's location from them.
  EXPECT_EQ(upper->GetDocumentPATH(text), E_NOTIMPL);
  EXPECT_EQ(upper->GetDocumentURL(text), E_NOTIMPL);
  EXPECT_EQ(upper->GetDocumentDescription(text), E_NOTIMPL);
}

// ComponentForRoot is static and needs no document, so this is a plain test without the fixture.
// Letter case is ignored throughout, including a mixed "stpXZ". A bare "stp" has no dot and
// therefore no extension, and p21 is not accepted, which is the unsupported root used earlier.
TEST(ArchiveRoots, ComponentByExtension) {
  struct Case {
    const char* root;
    const char* component;
  } cases[] = {
      {"a.stpx", "stpimpxml"}, {"a.stpxZ", "stpimpxml"}, {"a.STPX", "stpimpxml"}, {"a.stpXZ", "stpimpxml"},
      {"a.stp", "Input_stp"},  {"a.stpz", "Input_stp"},  {"a.step", "Input_stp"}, {"a.stepz", "Input_stp"},
      {"a.STEP", "Input_stp"}, {"a.stpZ", "Input_stp"},  {"a.p21", ""},           {"a.xml", ""},
      {"stp", ""},
  };
  // EXPECT_STREQ compares the characters; comparing the pointers would say nothing about the name.
  for (const Case& c : cases)
    EXPECT_STREQ(KOVStepArchiveInputDocument::ComponentForRoot(c.root), c.component) << c.root;
}

}  // namespace
