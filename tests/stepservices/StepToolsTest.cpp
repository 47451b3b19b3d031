// Import switches, modes, task identifiers, tessellated associations, point styles and archive unpacking.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "KOVStepArchiveUnpacker.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepError.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {
// Switches, modes and associations are static in KOVStepTools, and the options slot is static too.
// Both are put back after each test so that the default checks hold in whatever order the tests
// run.
class StepToolsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    KOVStepTools::InitFlags(0);
    KOVStepOptions::DeleteCurrentOptions();
  }
};

TEST_F(StepToolsTest, SwitchDefaultsAndReset) {
  // Each row pairs a getter and setter with the expected default, so a new switch needs just one
  // more row to get the default, set and reset checks.
  struct Switch {
    const char* name;
    int (*get)();
    void (*set)(int);
    int byDefault;
  };
  const Switch switches[] = {
      {"colours and layers", KOVStepTools::IsImportColorsLayers, KOVStepTools::SetImportColorsLayers, 1},
      {"validation properties", KOVStepTools::IsImportGVP, KOVStepTools::SetImportGVP, 1},
      {"user-defined attributes", KOVStepTools::AreUDAImported, KOVStepTools::SetUDAImported, 1},
      {"annotations", KOVStepTools::AreAnnotationsImported, KOVStepTools::SetAnnotationsImported, 1},
      {"semantic annotations", KOVStepTools::AreSemanticAnnotationsImported,
       KOVStepTools::SetSemanticAnnotationsImported, 0},
      {"preferred tessellation", KOVStepTools::IsPreferedTessRep, KOVStepTools::SetPreferedTessRep, 0},
      {"products as one part", KOVStepTools::ArePrdTo3DPartAuthorized, KOVStepTools::SetPrdTo3DPartAuthorized, 0},
      {"generic naming", KOVStepTools::IsGenericNamingEnabled, KOVStepTools::SetGenericNamingEnabled, 0},
      {"compression", KOVStepTools::IsActiveSTEPCompress, KOVStepTools::SetActiveSTEPCompress, 0},
      {"sampling points", KOVStepTools::IsImportCOPS, KOVStepTools::SetImportCOPS, 0},
  };
  for (const Switch& s : switches) {
    EXPECT_EQ(s.get(), s.byDefault) << s.name;
    // Two differs from both possible defaults, 0 and 1. Reading it back shows that the setter took
    // effect and that the integer is stored as given, not reduced to a flag.
    s.set(2);
    EXPECT_EQ(s.get(), 2) << s.name;
  }
  EXPECT_FALSE(KOVStepTools::IsAP242Requested());
  KOVStepTools::SetAP242Requested(true);
  KOVStepTools::SetSupportPreviewRefExt();
  KOVStepTools::ActiveStreamGenerationMode();
  EXPECT_EQ(KOVStepTools::IsPreviewSupportedRefExt(), 1);
  EXPECT_EQ(KOVStepTools::IsActiveStreamGenerationMode(), 1);
  KOVStepTools::UnActiveStreamGenerationMode();
  EXPECT_EQ(KOVStepTools::IsActiveStreamGenerationMode(), 0);
  // Switched on again so that the reset below has something to clear. Without this the final check
  // would pass even if InitFlags ignored the mode.
  KOVStepTools::ActiveStreamGenerationMode();

  KOVStepTools::InitFlags(0);
  for (const Switch& s : switches) EXPECT_EQ(s.get(), s.byDefault) << s.name << " after reset";
  EXPECT_FALSE(KOVStepTools::IsAP242Requested());
  EXPECT_EQ(KOVStepTools::IsPreviewSupportedRefExt(), 0);
  EXPECT_EQ(KOVStepTools::IsActiveStreamGenerationMode(), 0);
}

TEST_F(StepToolsTest, OptionsAreSharedWithTheOptionsSlot) {
  EXPECT_EQ(KOVStepTools::GetStepOptions(), nullptr);
  KOVStepOptions* made = KOVStepOptions::CreateCurrentOptions(0);
  EXPECT_EQ(KOVStepTools::GetStepOptions(), made);
  KOVStepOptions mine;
  KOVStepTools::SetStepOptions(&mine);
  EXPECT_EQ(KOVStepTools::GetStepOptions(), &mine);
  // The local object is destroyed when the test body ends, before TearDown runs, so it must be
  // detached here or the slot would be left pointing at a dead object.
  KOVStepTools::SetStepOptions(nullptr);
  EXPECT_EQ(KOVStepTools::GetStepOptions(), nullptr);
}

// The form xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx, lower-case hexadecimal digits, y one of 8, 9, a, b.
bool IsVersion4Uuid(const std::string& id) {
  // The length test comes first because the two index reads rely on it. Index 14 holds the version
  // digit and index 19 the variant digit.
  if (id.size() != 36 || id[14] != '4' || std::string_view("89ab").find(id[19]) == std::string_view::npos) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

TEST_F(StepToolsTest, TaskIdentifiersAreFreshVersion4Uuids) {
  // The checker is tried on known strings first, since a checker that accepted everything would
  // make the loop below meaningless. The four rejected ones have version 3, variant c, capital
  // letters, and 35 characters instead of 36.
  EXPECT_FALSE(IsVersion4Uuid("0123abcd-0123-3123-8123-0123456789ab"));
  EXPECT_FALSE(IsVersion4Uuid("0123abcd-0123-4123-c123-0123456789ab"));
  EXPECT_FALSE(IsVersion4Uuid("0123ABCD-0123-4123-8123-0123456789ab"));
  EXPECT_FALSE(IsVersion4Uuid("0123abcd-0123-4123-8123-0123456789a"));
  EXPECT_TRUE(IsVersion4Uuid("0123abcd-0123-4123-b123-0123456789ab"));
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    KOVUnicodeString id = KOVStepTools::GenerateNewTaskUUID();
    EXPECT_TRUE(IsVersion4Uuid(id.str())) << id.str();
    // Generating an identifier also makes it the current one.
    EXPECT_EQ(KOVStepTools::GetCurrentTaskUUID(), id);
    seen.insert(id.str());
  }
  // A set drops duplicates, so 50 entries after 50 rounds means that no identifier was repeated.
  EXPECT_EQ(seen.size(), 50u);
}

TEST_F(StepToolsTest, TessellatedAssociationsFirstRecordHoldsUntilReset) {
  // A failed lookup returns a negative value and must leave the output alone, which the marker -7
  // makes visible.
  int tess = -7;
  EXPECT_LT(KOVStepTools::RetrieveTessIdFromExact(10, tess), 0);
  EXPECT_EQ(tess, -7);
  KOVStepTools::InsertExactTessAssociation(10, 20);
  // The second record for the same exact id is ignored, so the lookup still gives 20, not 30.
  KOVStepTools::InsertExactTessAssociation(10, 30);
  EXPECT_GE(KOVStepTools::RetrieveTessIdFromExact(10, tess), 0);
  EXPECT_EQ(tess, 20);
  // InitFlags clears the associations as well as the switches, so ids from one import cannot be
  // found in the next.
  KOVStepTools::InitFlags(0);
  EXPECT_LT(KOVStepTools::RetrieveTessIdFromExact(10, tess), 0);
}

TEST(StepPointStyle, MarkerCodes) {
  KOVStepAttrPointStyle styles;
  // Names match regardless of case, as the two triangle rows show, and an unknown or empty name
  // falls back to code 1, the same as "x".
  const std::pair<const char*, int> markers[] = {{"x", 1},        {"dot", 2},    {"plus", 3},     {"asterisk", 4},
                                                 {"ring", 5},     {"square", 6}, {"triangle", 7}, {"TRIANGLE", 7},
                                                 {"unknown", 1},  {"", 1}};
  for (const auto& [name, code] : markers) styles.SetPointTypeImp(name);
  // Entries are numbered from 1 in the order they were added. After ten markers the counter stands
  // at 11, one past the end, which together with 0 must give -1.
  int entry = 1;
  for (const auto& [name, code] : markers) EXPECT_EQ(styles.GetPointTypeImp(entry++), code) << name;
  EXPECT_EQ(styles.GetPointTypeImp(0), -1);
  EXPECT_EQ(styles.GetPointTypeImp(entry), -1);
  styles.InitTabPointStyleImport();
  EXPECT_EQ(styles.GetPointTypeImp(1), -1);
}

TEST(StepErrorObject, IsAPlatformError) {
  try {
    // Caught through the base class, which shows that code handling KOVError also receives STEP
    // errors with their kind and text intact. The return in the handler means FAIL is reached only
    // when nothing was thrown.
    KOVStepError("bad relimitation").Throw(__FILE__, __LINE__);
  } catch (const KOVError& e) {
    EXPECT_EQ(e.GetKind(), "KOVStepError");
    EXPECT_EQ(e.GetMessage(), "bad relimitation");
    return;
  }
  FAIL() << "not thrown";
}

// ---- archives ----------------------------------------------------------------------------------

struct ZipEntry {
  std::string name;
  std::string content;  // ignored for directories
  bool link = false;
  int mode = -1;  // a Unix mode to store instead of libzip's own, when not -1
};

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = MakeTempDir("ravelin-stpa").string();
    ASSERT_FALSE(_dir.empty());
  }
  void TearDown() override { fs::remove_all(_dir); }

  // Writes the archive into the directory it will be unpacked into, so its own name, model.stpa,
  // can collide with an entry. The checks use EXPECT because gtest's fatal assertions need a
  // function returning void.
  std::string MakeArchive(const std::vector<ZipEntry>& entries) {
    std::string path = _dir + "/model.stpa";
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    for (const ZipEntry& e : entries) {
      if (!e.name.empty() && e.name.back() == '/') {
        zip_dir_add(zip, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        continue;
      }
      _keep.push_back(e.content);
      // The final 0 tells libzip not to free the buffer, which stays owned by _keep.
      zip_source_t* src = zip_source_buffer(zip, _keep.back().data(), _keep.back().size(), 0);
      zip_int64_t index = zip_file_add(zip, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      EXPECT_GE(index, 0) << e.name;
      if (e.link) {
        // For Unix entries the mode sits in the upper 16 bits of the external attributes, hence
        // the shift. The file type bits in it are what mark the entry as a link.
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
      } else if (e.mode >= 0) {
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(e.mode) << 16);
      }
    }
    // Entries are compressed and written only here, so source errors can surface this late and the
    // buffers must still exist.
    EXPECT_EQ(zip_close(zip), 0);
    return path;
  }

  std::string _dir;
  std::deque<std::string> _keep;  // libzip reads the buffers at close: they must not move
};

// A single STEP or XML file at the top level wins wherever it stands in the archive. With several
// or none there, the first candidate in archive order is taken, nested or not: sub/a.step beats
// b.stp and c.stp because those two leave the top level undecided.
TEST_F(ArchiveTest, RootChoice) {
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    const char* root;  // relative to the directory
  };
  const Case cases[] = {
      {"single top-level file among nested ones",
       {{"parts/", ""}, {"parts/bolt.stp", "b"}, {"assembly.stp", "a"}, {"readme.txt", "r"}},
       "assembly.stp"},
      {"XML root", {{"data/x.bin", "x"}, {"Root.STPX", "<x/>"}}, "Root.STPX"},
      {"several at the top: first in archive order", {{"sub/a.step", "a"}, {"b.stp", "b"}, {"c.stp", "c"}},
       "sub/a.step"},
      {"none at the top: first nested", {{"doc.txt", "d"}, {"deep/er/p.p21", "p"}, {"deep/q.stp", "q"}},
       "deep/er/p.p21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyDir(_dir);
    std::string archive = MakeArchive(c.entries);
    std::vector<KOVUnicodeString> roots;
    ASSERT_EQ(KOVStepTools::UnzipSTPA(archive, roots), S_OK);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].str(), _dir + "/" + c.root);
    // Unpacking refuses to overwrite, so the first run's files must go before the other overload
    // is tried. That removes the archive too, so it is built again.
    EmptyDir(_dir);
    archive = MakeArchive(c.entries);
    KOVListValKOVUnicodeString rootList;
    ASSERT_EQ(KOVStepTools::UnzipSTPA(archive, rootList), S_OK);
    ASSERT_EQ(rootList.Size(), 1);
    // The list type counts from 1, unlike the vector in the first half.
    EXPECT_EQ(rootList[1].str(), _dir + "/" + c.root);
    for (const ZipEntry& e : c.entries) {
      if (e.name.back() == '/') continue;
      std::ifstream in(_dir + "/" + e.name);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str(), e.content) << e.name;
    }
  }
}

// Except for the last two cases, each archive starts with a good root.stp followed by one bad
// entry, so finding root.stp afterwards would mean that part of a refused archive was kept.
TEST_F(ArchiveTest, UnsafeArchivesWriteNothing) {
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
  };
  const Case cases[] = {
      {"parent component", {{"root.stp", "r"}, {"../escape.stp", "e"}}},
      {"parent in the middle", {{"root.stp", "r"}, {"a/../../escape.stp", "e"}}},
      {"backslash parent", {{"root.stp", "r"}, {"a\\..\\..\\escape.stp", "e"}}},
      {"absolute path", {{"root.stp", "r"}, {"/tmp/escape.stp", "e"}}},
      {"parent directory entry", {{"root.stp", "r"}, {"../", ""}}},
      {"control character", {{"root.stp", "r"}, {"a\nb.stp", "e"}}},
      {"drive letter", {{"root.stp", "r"}, {"C:/escape.stp", "e"}}},
      {"link entry", {{"root.stp", "r"}, {"link.stp", "/etc/passwd", true}}},
      {"no STEP file", {{"readme.txt", "r"}}},
      {"empty archive", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyDir(_dir);
    std::string archive = MakeArchive(c.entries);
    // A refused archive must also clear the caller's list, or an old root could be taken for a new
    // one.
    std::vector<KOVUnicodeString> roots{"stale"};
    EXPECT_EQ(KOVStepTools::UnzipSTPA(archive, roots), E_FAIL);
    EXPECT_TRUE(roots.empty());
    EXPECT_FALSE(fs::exists(_dir + "/root.stp"));
    // Both relative forms aim here: a/../../escape.stp goes into a, back out, then up once more to
    // the parent of the unpack directory.
    EXPECT_FALSE(fs::exists(fs::path(_dir).parent_path() / "escape.stp"));
    EXPECT_FALSE(fs::is_symlink(_dir + "/link.stp"));
  }
}

TEST_F(ArchiveTest, ExistingFilesAndLinksAreNotFollowedOrOverwritten) {
  // The first entry has the archive's own file name, so writing it would destroy the file being
  // read.
  std::string archive = MakeArchive({{"model.stpa", "overwrite"}, {"root.stp", "r"}});
  std::vector<KOVUnicodeString> roots;
  EXPECT_EQ(KOVStepTools::UnzipSTPA(archive, roots), E_FAIL);
  EXPECT_TRUE(roots.empty());

  EmptyDir(_dir);
  fs::create_directory(_dir + "/outside");
  archive = MakeArchive({{"sub/root.stp", "r"}});
  // The link is put in place before unpacking, so a plain write to sub/root.stp would follow it
  // and land in outside. The entry name itself is harmless; only the state of the disk makes it
  // wrong.
  fs::create_directory_symlink(_dir + "/outside", _dir + "/sub");
  EXPECT_EQ(KOVStepTools::UnzipSTPA(archive, roots), E_FAIL);
  EXPECT_FALSE(fs::exists(_dir + "/outside/root.stp"));
}

TEST(ArchiveNames, NotAnArchive) {
  std::vector<KOVUnicodeString> roots;
  EXPECT_EQ(KOVStepTools::UnzipSTPA(std::string(RAVELIN_FIXTURES) + "/no-such-archive.stpa", roots), E_FAIL);
  EXPECT_TRUE(roots.empty());
}
// Everything below the directory, as relative paths.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  // Directories are listed as well as files, so an empty folder left behind also shows up in the
  // comparison.
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(entry.path(), dir).string());
  return names;
}

// In the first three cases good entries come before the bad one, and in the last the lack of a
// root is the only fault. Files and folders made along the way must be removed again, while what
// was there before has to stay.
TEST_F(ArchiveTest, ARefusedArchiveLeavesNothingItWrote) {
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    const char* reason;
  };
  const Case cases[] = {
      {"later entry escapes", {{"a/root.stp", "r"}, {"b/c/part.stp", "p"}, {"../evil.stp", "e"}}, "unsafe entry name"},
      {"later entry is a link", {{"root.stp", "r"}, {"d/", ""}, {"d/link.stp", "x", true}}, "link or a special file"},
      {"later entry collides with the archive itself", {{"sub/root.stp", "r"}, {"model.stpa", "x"}}, "cannot write"},
      {"no STEP file among written ones", {{"docs/readme.txt", "r"}, {"docs/more/notes.txt", "n"}}, "no STEP or XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyDir(_dir);
    fs::create_directory(_dir + "/kept");  // there before: stays
    std::string archive = MakeArchive(c.entries);
    std::vector<KOVUnicodeString> roots;
    KOVUnicodeString reason;
    EXPECT_EQ(KOVStepTools::UnzipSTPA(archive, roots, reason), E_FAIL);
    // Each case looks for its own phrase, so an archive refused for a different reason fails the
    // test.
    EXPECT_NE(reason.str().find(c.reason), std::string::npos) << reason.str();
    EXPECT_EQ(Listing(_dir), (std::set<std::string>{"kept", "model.stpa"}));
    EXPECT_FALSE(fs::exists(fs::path(_dir).parent_path() / "evil.stp"));
  }
}

TEST_F(ArchiveTest, PastTheLimitNothingIsKept) {
  const std::string zeros(1 << 20, '\0');
  std::string archive = MakeArchive({{"first.stp", zeros}, {"second/part.stp", zeros}});
  // Each entry unpacks to 1,048,576 bytes and the limit is 1,572,864. The first fits, but the
  // second brings the total to 2,097,152. The limit applies to unpacked data, since zeros compress
  // to far less than this.
  KOVStepArchiveUnpacker::Result result = KOVStepArchiveUnpacker::Unpack(archive, _dir, (3u << 20) / 2);
  EXPECT_EQ(result.status, E_FAIL);
  EXPECT_NE(result.error.find("unpack limit"), std::string::npos) << result.error;
  EXPECT_TRUE(result.files.empty());
  EXPECT_EQ(Listing(_dir), (std::set<std::string>{"model.stpa"}));
  // Now the limit equals the total exactly, so reaching it is allowed. The run also needs the
  // refused one to have removed first.stp, because an existing file is not overwritten.
  result = KOVStepArchiveUnpacker::Unpack(archive, _dir, 2u << 20);
  EXPECT_EQ(result.status, S_OK) << result.error;
  EXPECT_EQ(result.root, _dir + "/first.stp");
}

// A mode with only permission bits, or 0, says nothing about the type and is accepted. When type
// bits are present they must agree with the entry: S_IFDIR on a file and S_IFREG on a directory
// are both refused, as are links, pipes and devices.
TEST(ArchiveModes, AModeWithoutFileTypeBitsIsAPlainEntry) {
  struct Case {
    unsigned int mode;
    bool isDirectory;
    bool refused;
  } cases[] = {
      {0, false, false},           {0644, false, false},           {S_IFREG | 0644, false, false},
      {0755, true, false},         {S_IFDIR | 0755, true, false},  {S_IFLNK | 0777, false, true},
      {S_IFDIR | 0755, false, true}, {S_IFREG | 0644, true, true}, {S_IFIFO | 0644, false, true},
      {S_IFCHR | 0644, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KOVStepArchiveUnpacker::IsLinkOrSpecialMode(c.mode, c.isDirectory), c.refused)
        << std::oct << c.mode << (c.isDirectory ? " directory" : " file");
}

TEST_F(ArchiveTest, EntriesWrittenWithoutFileTypeBitsAreUnpacked) {
  // The modes 0600 and 0644 carry permissions alone, so this takes the rule from the table above
  // through a real archive. The directory entry keeps libzip's own attributes, because MakeArchive
  // ignores mode for directories.
  std::string archive = MakeArchive({{"root.stp", "r", false, 0600}, {"sub/", ""}, {"sub/part.stp", "p", false, 0644}});
  std::vector<KOVUnicodeString> roots;
  ASSERT_EQ(KOVStepTools::UnzipSTPA(archive, roots), S_OK);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0].str(), _dir + "/root.stp");
  EXPECT_TRUE(fs::is_regular_file(_dir + "/sub/part.stp"));
}
}  // namespace
