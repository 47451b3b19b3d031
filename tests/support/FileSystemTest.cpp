// File system: unique temporary directories, link-safe removal, copies by base name, file tests.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "KOVDXFileServices.h"
#include "KOVDXFileSystem.h"

namespace {
// One directory serves all tests of the process, so each test needs its own names inside it. The
// first call fixes its place, and later changes of TMPDIR do not move it.
std::string Scratch() {
  static KOVDXFileSystem::UniquePath dir = KOVDXFileSystem::GetUniqueTemporaryDir();  // removed at exit
  return dir.GetPath().str();
}

// The temporary stream is closed at the end of the statement, so the content can be read as soon
// as the function returns. Binary mode keeps every byte as given.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened reads as empty, so comparing with a known text also shows that the
// file is there.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat looks at the entry itself, so a link counts as existing even when its target is gone.
  // With stat, a dangling link left behind would pass as removed.
  return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

TEST(FileSystem, UniqueTemporaryDirIsPrivateAndRemovedByItsHolder) {
  std::string path;
  {
    KOVDXFileSystem::UniquePath a = KOVDXFileSystem::GetUniqueTemporaryDir(Scratch());
    // The same parent is used twice to show that the names differ between calls.
    KOVDXFileSystem::UniquePath b = KOVDXFileSystem::GetUniqueTemporaryDir(Scratch());
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_NE(a.GetPath(), b.GetPath());
    EXPECT_TRUE(a.DeleteWithHolder());
    path = a.GetPath().str();
    // rfind with position 0 can only match at the very start, which makes it a prefix test.
    EXPECT_EQ(path.rfind(Scratch() + "/ravelin-", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Only the owner may enter: the permission bits are exactly 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A plain rmdir fails on a directory with content, so the holder has to remove what is inside
    // first.
    WriteFile(path + "/model.stp", "ISO-10303-21;");
    // The duty to delete moves along with the path. The source must end up empty, or two holders
    // would remove the same directory.
    KOVDXFileSystem::UniquePath moved = std::move(a);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(moved.GetPath().str(), path);
  }
  EXPECT_FALSE(Exists(path));
}

TEST(FileSystem, HolderWithoutDeleteFlagKeepsTheDirectory) {
  std::string path;
  {
    KOVDXFileSystem::UniquePath kept = KOVDXFileSystem::GetUniqueTemporaryDir(Scratch());
    // With the flag cleared, the end of the scope releases the holder but not the directory, and
    // the test has to delete it itself.
    kept.SetDeleteWithHolder(false);
    path = kept.GetPath().str();
  }
  EXPECT_TRUE(KOVDXFileSystem::IsDirectory(path));
  EXPECT_EQ(KOVDXFileSystem::Delete(path), S_OK);
  EXPECT_FALSE(Exists(path));
  // Missing parents are not created; failure shows as an empty holder.
  EXPECT_TRUE(KOVDXFileSystem::GetUniqueTemporaryDir(Scratch() + "/no/such/parent").IsEmpty());
}

TEST(FileSystem, RemovalDeletesLinksInsideWithoutFollowingThem) {
  // The target lies beside the temporary directory, not in it, so its file survives only if
  // removal stays inside.
  std::string outside = Scratch() + "/outside";
  ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
  WriteFile(outside + "/keep.txt", "precious");
  std::string path;
  {
    KOVDXFileSystem::UniquePath dir = KOVDXFileSystem::GetUniqueTemporaryDir(Scratch());
    path = dir.GetPath().str();
    ASSERT_EQ(::mkdir((path + "/sub").c_str(), 0700), 0);
    // A recursive removal that followed this link would reach keep.txt. It sits one level down so
    // that the rule is tested below the top directory too.
    ASSERT_EQ(::symlink(outside.c_str(), (path + "/sub/to-dir").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/keep.txt").c_str(), (path + "/to-file").c_str()), 0);
  }
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(ReadFile(outside + "/keep.txt"), "precious");
  // A link given as the path itself is removed, its target kept.
  std::string link = Scratch() + "/link-to-outside";
  ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);
  EXPECT_EQ(KOVDXFileSystem::Delete(link), S_OK);
  EXPECT_FALSE(Exists(link));
  EXPECT_EQ(ReadFile(outside + "/keep.txt"), "precious");
  // Nothing to delete is reported as S_FALSE, which still counts as success for SUCCEEDED but can
  // be told from S_OK.
  EXPECT_EQ(KOVDXFileSystem::Delete(Scratch() + "/never-made"), S_FALSE);
}

// Only the text check is exercised on dangerous paths: Delete itself is never pointed at them.
TEST(FileSystem, PathsNoHolderCanMeanAreNeverDeleted) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {{"", false},           {"/", false},          {"//", false},         {"///", false},
               {"/etc", false},       {"/etc/", false},      {"/tmp/..", false},    {"/tmp/../etc", false},
               {".", false},          {"..", false},         {"a/..", false},       {"a/b/../..", false},
               {"../..", false},      {"/tmp/ravelin-Ab12Cd", true}, {"/tmp/x/", true}, {"build/tmp", true},
               {"ravelin-Ab12Cd", true}};
  // The path is judged after its dots are resolved: /tmp/../etc becomes /etc, a top-level
  // directory, and a/.. becomes the current one. Both are refused, as are the root and an empty
  // text. A trailing slash changes nothing.
  for (const auto& c : cases) EXPECT_EQ(KOVDXFileSystem::IsSafeToDelete(c.path), c.safe) << c.path;
  EXPECT_EQ(KOVDXFileSystem::Delete(""), E_INVALIDARG);
}

// Run from "/", a relative name is a top-level directory. The name is one that does not exist, so even a
// Delete that failed to refuse it would touch nothing.
TEST(FileSystem, RelativePathsAreJudgedFromTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it has to be put back for the tests
  // that follow.
  char saved[4096];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  const std::string name = "ravelin-no-such-top-level-entry";
  ASSERT_FALSE(Exists("/" + name));
  ASSERT_EQ(::chdir("/"), 0);
  // From the root this name means a top-level entry and has to be refused. A Delete that only
  // noticed its absence would answer S_FALSE, which the check below tells apart.
  HRESULT fromRoot = KOVDXFileSystem::Delete(name);
  ASSERT_EQ(::chdir(Scratch().c_str()), 0);
  ASSERT_EQ(::mkdir("relative", 0700), 0);
  ASSERT_EQ(::mkdir("relative/sub", 0700), 0);
  // The same kind of bare name is deleted here, subdirectory included, because it now resolves to
  // a path deep enough.
  HRESULT fromScratch = KOVDXFileSystem::Delete("relative");
  ASSERT_EQ(::chdir(saved), 0);
  // The text check alone accepts the name. The refusal from the root therefore depends on Delete
  // taking the current directory into account.
  EXPECT_TRUE(KOVDXFileSystem::IsSafeToDelete(name));
  EXPECT_EQ(fromRoot, E_INVALIDARG);
  EXPECT_EQ(fromScratch, S_OK);
  EXPECT_FALSE(Exists(Scratch() + "/relative"));
}

TEST(FileSystem, TemporaryDirectoryComesFromTMPDIR) {
  const char* saved = std::getenv("TMPDIR");
  // Copied at once, since setenv may invalidate the text that getenv points to. Afterwards the old
  // pointer only tells whether the variable was set.
  std::string restore = saved ? saved : "";
  struct Case {
    const char* value;  // null: unset
    std::string expected;
  } cases[] = {{nullptr, "/tmp"}, {"", "/tmp"}, {"/no/such/dir", "/tmp"}};
  // A value that names no existing directory is treated like a missing one and falls back to /tmp.
  for (const auto& c : cases) {
    if (c.value)
      ::setenv("TMPDIR", c.value, 1);
    else
      ::unsetenv("TMPDIR");
    EXPECT_EQ(KOVDXFileSystem::GetTemporaryDirectory().str(), c.expected) << (c.value ? c.value : "unset");
  }
  ::setenv("TMPDIR", (Scratch() + "/").c_str(), 1);
  // The trailing slash is dropped, so names can be appended without doubling it.
  EXPECT_EQ(KOVDXFileSystem::GetTemporaryDirectory().str(), Scratch());
  // Without an argument the parent comes from TMPDIR.
  KOVDXFileSystem::UniquePath under = KOVDXFileSystem::GetUniqueTemporaryDir();
  EXPECT_EQ(under.GetPath().str().rfind(Scratch() + "/ravelin-", 0), 0u);
  // Unset and empty are different states, so a variable that did not exist is removed again.
  if (saved)
    ::setenv("TMPDIR", restore.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST(FileSystem, CopyKeepsOnlyTheBaseNameAndNeverOverwrites) {
  std::string source = Scratch() + "/src";
  ASSERT_EQ(::mkdir(source.c_str(), 0700), 0);
  // The length is given because the zero byte would otherwise end the text: 2 + 1 + 4 = 7 bytes.
  WriteFile(source + "/part.stpZ", std::string("\x1f\x8b\0data", 7));
  KOVDXFileSystem::UniquePath dir = KOVDXFileSystem::GetUniqueTemporaryDir(Scratch());
  KOVUnicodeString copy;
  // Only the last part of the source path names the copy; the dots before it must not lead out of
  // the target directory.
  ASSERT_EQ(KOVDXFileSystem::CopyToDir(source + "/../src/part.stpZ", dir.GetPath(), copy), S_OK);
  EXPECT_EQ(copy.str(), dir.GetPath().str() + "/part.stpZ");
  EXPECT_EQ(ReadFile(copy.str()), std::string("\x1f\x8b\0data", 7));
  // A second copy, or a link planted under the copy's name, is refused and left as it is.
  EXPECT_EQ(KOVDXFileSystem::CopyToDir(source + "/part.stpZ", dir.GetPath(), copy), E_FAIL);
  // The output still held the path of the first copy and has to be cleared, so that a caller
  // cannot take it for a new one.
  EXPECT_TRUE(copy.IsNull());
  std::string victim = Scratch() + "/victim.txt";
  WriteFile(victim, "untouched");
  WriteFile(source + "/other.stp", "new");
  // Opening this name for writing in the usual way would follow the link and overwrite the victim.
  ASSERT_EQ(::symlink(victim.c_str(), (dir.GetPath().str() + "/other.stp").c_str()), 0);
  EXPECT_EQ(KOVDXFileSystem::CopyToDir(source + "/other.stp", dir.GetPath(), copy), E_FAIL);
  EXPECT_EQ(ReadFile(victim), "untouched");
  std::string fifo = source + "/pipe.stp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A directory, a pipe and a missing file are all refused. The pipe matters most: an ordinary
  // blocking open for reading would wait forever, as nothing writes to it.
  for (const std::string& bad : {source, fifo, source + "/missing.stp"})
    EXPECT_EQ(KOVDXFileSystem::CopyToDir(bad, dir.GetPath(), copy), E_FAIL) << bad;
  // The target directory has to exist already; it is not created on the way.
  EXPECT_EQ(KOVDXFileSystem::CopyToDir(source + "/other.stp", Scratch() + "/no-dir", copy), E_FAIL);
}

TEST(FileSystem, OnlyRegularFilesAreFiles) {
  std::string dir = Scratch() + "/kinds";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  WriteFile(dir + "/file.stp", "x");
  ASSERT_EQ(::mkfifo((dir + "/fifo.stp").c_str(), 0600), 0);
  // Links are followed here, unlike in removal: what counts is that the target is a regular file.
  ASSERT_EQ(::symlink((dir + "/file.stp").c_str(), (dir + "/link.stp").c_str()), 0);
  WriteFile(dir + "/locked.stp", "x");
  ::chmod((dir + "/locked.stp").c_str(), 0);
  bool root = ::geteuid() == 0;  // root reads whatever the mode says
  struct Case {
    std::string path;
    bool isFile;
    bool readable;
  } cases[] = {{dir + "/file.stp", true, true},   {dir + "/link.stp", true, true},
               {dir + "/fifo.stp", false, false}, {dir, false, false},
               {dir + "/none.stp", false, false}, {dir + "/locked.stp", true, root}};
  // Being a file and being readable are separate answers: locked.stp is a file for everyone but
  // readable only for root.
  for (const auto& c : cases) {
    EXPECT_EQ(KOVDXFileSystem::IsFile(c.path), c.isFile) << c.path;
    // The answer is 0 for readable and -1 otherwise, so using it directly as a condition would
    // read it backwards.
    EXPECT_EQ(KOVDXFileServices::IsAReadableFile(c.path), c.readable ? 0 : -1) << c.path;
  }
}

TEST(FileSystem, PathPartsAndSplitting) {
  EXPECT_EQ(KOVDXFileSystem::GetExtension("/a.b/c.stpxZ").str(), ".stpxZ");
  EXPECT_EQ(KOVDXFileSystem::ReplaceExtension("/a.b/c.stpxZ", ".stpx").str(), "/a.b/c.stpx");
  EXPECT_EQ(KOVDXFileSystem::GetBasename("/a.b/c.stpxZ").str(), "c");
  // The dots are resolved in the text, so sub does not have to exist. The second argument is used
  // only for relative paths, as the next check shows.
  EXPECT_EQ(KOVDXFileSystem::GetAbsolutePath("sub/../x.stp", "/data").str(), "/data/x.stp");
  EXPECT_EQ(KOVDXFileSystem::GetAbsolutePath("/abs/./x.stp", "/data").str(), "/abs/x.stp");
  struct Case {
    const char* path;
    const char* directory;
    const char* basename;
    const char* extension;
  } cases[] = {{"/p/gear.KOVPart", "/p", "gear", "KOVPart"},
               {"/p/v1.2/gear.vantl", "/p/v1.2", "gear", "vantl"},
               {"gear", "", "gear", ""}};
  // Here the extension comes without its dot, whereas GetExtension above keeps it. The dot in v1.2
  // belongs to the directory and must not split the name.
  for (const auto& c : cases) {
    KOVUnicodeString d, b, e;
    KOVDXFileServices::SplitFilePath(c.path, d, b, e);
    EXPECT_EQ(d.str(), c.directory) << c.path;
    EXPECT_EQ(b.str(), c.basename) << c.path;
    EXPECT_EQ(e.str(), c.extension) << c.path;
  }
}
