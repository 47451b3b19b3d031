// File-system services over POSIX calls: O_EXCL|O_NOFOLLOW copies, mkdtemp, link-safe removal.
#include "KOVDXFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {
// write may take fewer bytes than asked: if 40000 of 65536 go out, the loop continues with the
// remaining 25536. A return of 0 counts as failure, which keeps the loop from spinning without
// progress.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The temporary directories alive in the process, so that a stopped process can still remove them.
struct LiveDirectories {
  // Guards both fields below; hold it for each access to them.
  std::mutex mutex;
  std::set<std::string> paths;
  // Set once by DeleteLiveTemporaryDirs and not cleared again; from then on GetUniqueTemporaryDir
  // answers an empty holder.
  bool closed = false;
};

LiveDirectories& Live() {
  static LiveDirectories* live = new LiveDirectories();  // never destroyed: holders may outlive static destructors
  return *live;
}

// Erasing a path that was never registered does nothing, so holders built directly from a path can
// call this too.
void Forget(const KOVUnicodeString& path) {
  if (path.IsNull()) return;
  LiveDirectories& live = Live();
  std::lock_guard lock(live.mutex);
  live.paths.erase(path.str());
}
}  // namespace

KOVDXFileSystem::UniquePath::UniquePath(UniquePath&& other) noexcept
    : _path(std::move(other._path)), _delete(other._delete) {
  // Emptied explicitly, so that the destructor of the moved-from holder finds no path and deletes
  // nothing. The live set is keyed by path and needs no update when the holder changes.
  other._path = KOVUnicodeString();
}

KOVDXFileSystem::UniquePath& KOVDXFileSystem::UniquePath::operator=(UniquePath&& other) noexcept {
  // Without this test a self-assignment would delete the holder's own directory in Reset.
  if (this != &other) {
    // The directory held so far is let go first, and deleted if its flag is set, before the new
    // one is taken over.
    Reset();
    _path = std::move(other._path);
    _delete = other._delete;
    other._path = KOVUnicodeString();
  }
  return *this;
}

KOVDXFileSystem::UniquePath::~UniquePath() { Reset(); }

void KOVDXFileSystem::UniquePath::SetDeleteWithHolder(bool value) {
  _delete = value;
  if (!value) Forget(_path);
}

void KOVDXFileSystem::UniquePath::Reset() {
  // Deleted before it is forgotten, so a process stopped in between still knows the directory. The
  // holder ends empty whatever Delete answers.
  if (_delete && !_path.IsNull()) KOVDXFileSystem::Delete(_path);
  Forget(_path);
  _path = KOVUnicodeString();
}

KOVDXUnicodeString KOVDXFileSystem::GetDirectory(const KOVUnicodeString& path) {
  return KOVDXUnicodeString(path).GetDirectory();
}
KOVDXUnicodeString KOVDXFileSystem::GetFilename(const KOVUnicodeString& path) {
  return KOVDXUnicodeString(path).GetFilename();
}
KOVDXUnicodeString KOVDXFileSystem::GetBasename(const KOVUnicodeString& path) {
  return KOVDXUnicodeString(path).GetBasename();
}
KOVDXUnicodeString KOVDXFileSystem::GetExtension(const KOVUnicodeString& path) {
  return KOVDXUnicodeString(path).GetExtension();
}
KOVDXUnicodeString KOVDXFileSystem::ReplaceExtension(const KOVUnicodeString& path, const KOVUnicodeString& extension) {
  return KOVDXUnicodeString(path).ReplaceExtension(extension);
}

// The work is on the text alone: "../a.stp" from "/data/in" gives "/data/a.stp", without looking
// at the disk or resolving links. With an empty folder a relative path stays relative.
KOVDXUnicodeString KOVDXFileSystem::GetAbsolutePath(const KOVUnicodeString& path, const KOVUnicodeString& folder) {
  std::filesystem::path p(path.str());
  if (p.is_absolute() || folder.IsNull()) return KOVDXUnicodeString(p.lexically_normal().string());
  return KOVDXUnicodeString((std::filesystem::path(folder.str()) / p).lexically_normal().string());
}

KOVUnicodeString KOVDXFileSystem::GetTemporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = tmp && *tmp ? tmp : "";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // Trailing slashes are gone by now, though a lone "/" stays. An unset, empty or unusable TMPDIR
  // ends up here alike.
  if (dir.empty() || !IsDirectory(dir)) dir = "/tmp";
  return KOVUnicodeString(dir);
}

KOVDXFileSystem::UniquePath KOVDXFileSystem::GetUniqueTemporaryDir(const KOVUnicodeString& parent) {
  KOVUnicodeString base = parent.IsNull() ? GetTemporaryDirectory() : parent;
  std::string pattern = KOVDXUnicodeString::JoinPath(base, "ravelin-XXXXXX").str();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer;
  // the finished name is read back from it.
  buffer.push_back('\0');
  LiveDirectories& live = Live();
  // Made under the lock, so that a directory is either known to DeleteLiveTemporaryDirs or never made.
  std::lock_guard lock(live.mutex);
  if (live.closed || !::mkdtemp(buffer.data())) return UniquePath();
  // Registered under exactly the string the holder receives, since Forget finds the entry by that
  // text.
  live.paths.insert(buffer.data());
  return UniquePath(KOVUnicodeString(buffer.data()), true);  // mkdtemp makes it 0700
}

void KOVDXFileSystem::DeleteLiveTemporaryDirs() {
  std::set<std::string> paths;
  {
    LiveDirectories& live = Live();
    std::lock_guard lock(live.mutex);
    live.closed = true;
    // Takes the whole set in one step, so the slow deletions run without the lock and holders
    // going away meanwhile are not blocked in Forget.
    paths.swap(live.paths);
  }
  // The import may still be writing into a directory: a second pass takes what it added meanwhile.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& path : paths) Delete(KOVUnicodeString(path));
}

HRESULT KOVDXFileSystem::CopyToDir(const KOVUnicodeString& file, const KOVUnicodeString& dir, KOVUnicodeString& copy) {
  copy = KOVUnicodeString();
  // Only the last part of the source path is used, so the copy lands directly in dir. A path such
  // as "in/.." would still yield "..", which the next test refuses.
  KOVDXUnicodeString name = KOVDXUnicodeString(file).GetFilename();
  if (name.IsNull() || name.str() == "." || name.str() == ".." || !IsDirectory(dir)) return E_FAIL;
  int in = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // no wait on a FIFO
  if (in < 0) return E_FAIL;
  struct stat st {};
  // Checked on the open descriptor, so the file tested is the very file that is read, even if the
  // name is replaced meanwhile.
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return E_FAIL;
  }
  std::string target = KOVDXUnicodeString::JoinPath(dir, name).str();
  // When this fails nothing was created, so the existing entry is left alone; the unlink further
  // down is reached only for a file made here. The copy does not take over the source's
  // permissions.
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return E_FAIL;
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    // A negative count is a read error and 0 is the end of the file; both leave the loop, but only
    // the error spoils the result.
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // A delayed write error may appear only here, so the copy counts as complete only after the
  // close.
  if (::close(out) != 0) ok = false;
  if (!ok) {
    ::unlink(target.c_str());
    return E_FAIL;
  }
  copy = KOVUnicodeString(target);
  return S_OK;
}

bool KOVDXFileSystem::IsSafeToDelete(const KOVUnicodeString& path) {
  if (path.IsNull()) return false;
  // Normalised before judging, so that dots cannot hide the real name: "/tmp/x/.." becomes
  // "/tmp/", then "/tmp", and is refused as top-level.
  std::filesystem::path p = std::filesystem::path(path.str()).lexically_normal();
  if (!p.empty() && !p.has_filename()) p = p.parent_path();  // "a/b/" names "a/b"
  std::string name = p.filename().string();
  if (p.empty() || p.relative_path().empty() || name.empty() || name == "." || name == "..") return false;
  // A top-level directory ("/etc", "/tmp") is never a directory a holder made.
  std::filesystem::path relative = p.relative_path();
  // "/tmp/x" has two parts below the root and passes; "/etc" has one and does not. A relative path
  // such as "work" passes here, which is why Delete asks again with the absolute path.
  return !p.has_root_directory() || std::distance(relative.begin(), relative.end()) >= 2;
}

HRESULT KOVDXFileSystem::Delete(const KOVUnicodeString& path) {
  if (!IsSafeToDelete(path)) return E_INVALIDARG;
  std::error_code ec;
  // A relative path is checked again as what it names from here: "etc" run from "/" is "/etc".
  std::filesystem::path absolute = std::filesystem::absolute(path.str(), ec);
  if (ec || !IsSafeToDelete(absolute.string())) return E_INVALIDARG;
  // remove_all removes a link itself, never what it points to.
  std::uintmax_t removed = std::filesystem::remove_all(path.str(), ec);
  // A failure may come halfway, with part of the tree already removed.
  if (ec) return E_FAIL;
  // remove_all counts the entries it removed; a path that does not exist gives 0 and no error.
  return removed > 0 ? S_OK : S_FALSE;
}

bool KOVDXFileSystem::IsFile(const KOVUnicodeString& path) {
  struct stat st {};
  // stat follows links, so a link whose target is missing fails here and is not a file.
  return !path.IsNull() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool KOVDXFileSystem::IsDirectory(const KOVUnicodeString& path) {
  struct stat st {};
  return !path.IsNull() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
