// Archive unpacking through libzip, with every entry checked before the first byte is written.
#include "KOVStepArchiveUnpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "KOVDXFileServices.h"

namespace {
// Unpacks a zip archive in two passes: the first checks the names and stored modes of all entries
// without writing, the second creates directories and files relative to an open descriptor of the
// target directory. Made records what was created, and the refuse lambda in Unpack undoes it when
// an entry fails. The byte budget is shared by all entries of one run. Root candidates are noted
// as files are written, and the choice among them is made after the last entry.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Sole owner of one descriptor, with -1 meaning none. It can be moved but not copied, so a
// descriptor is not closed twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : _fd(fd) {}
  ~Fd() {
    if (_fd >= 0) ::close(_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : _fd(o._fd) { o._fd = -1; }
  // The swap hands the old descriptor to the source, which closes it when destroyed. In
  // OpenDirectory the source is a temporary, so the parent stays open until openat has used it.
  Fd& operator=(Fd&& o) noexcept {
    std::swap(_fd, o._fd);
    return *this;
  }
  int get() const { return _fd; }
  bool ok() const { return _fd >= 0; }

 private:
  int _fd;
};

struct Entry {
  zip_uint64_t index;
  std::vector<std::string> parts;
  bool isDirectory;
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool IsLinkOrSpecial(zip_t* zip, zip_uint64_t index, bool isDirectory) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // Attributes that cannot be read count as special, which refuses the archive.
  if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) return true;
  if (system != ZIP_OPSYS_UNIX) return false;
  // The upper 16 bits hold the Unix mode: attributes 0xA1FF0000 give 0xA1FF, octal 120777, a
  // symbolic link.
  return KOVStepArchiveUnpacker::IsLinkOrSpecialMode(attributes >> 16, isDirectory);
}

// What one unpacking made, so that a refused archive can take it all back.
class Made {
 public:
  explicit Made(int rootFd) : _rootFd(rootFd) {}
  void Directory(const std::vector<std::string>& parts, size_t count) {
    _made.push_back({std::vector<std::string>(parts.begin(), parts.begin() + static_cast<long>(count)), true});
  }
  void File(const std::vector<std::string>& parts) { _made.push_back({parts, false}); }
  // Removes what was made, last first, through directories opened without following links.
  void RemoveAll();

 private:
  struct Item {
    std::vector<std::string> parts;
    bool isDirectory;
  };
  // Borrowed, not closed here, so the owner in Unpack has to outlive this object.
  int _rootFd;
  // Kept in creation order, parents before their contents. RemoveAll walks it backwards because a
  // directory can be removed only once it is empty.
  std::vector<Item> _made;
};

// Opens (creating when asked) the directory of the given components under root, never following links.
Fd OpenDirectory(int rootFd, const std::vector<std::string>& parts, size_t count, bool create, Made* made = nullptr) {
  // Works on a duplicate, so that the loop can close each level without closing the caller's root.
  // With count 0 the duplicate itself is the result.
  Fd current(::dup(rootFd));
  for (size_t i = 0; i < count && current.ok(); ++i) {
    if (create) {
      // Only a directory that mkdirat really created is recorded. One that already existed answers
      // EEXIST and is left alone by RemoveAll.
      if (::mkdirat(current.get(), parts[i].c_str(), 0700) == 0) {
        if (made) made->Directory(parts, i + 1);
      } else if (errno != EEXIST) {
        return Fd();
      }
    }
    // Opened one component at a time because O_NOFOLLOW guards only the last component of a path.
    current = Fd(::openat(current.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return current;
}

void Made::RemoveAll() {
  for (auto it = _made.rbegin(); it != _made.rend(); ++it) {
    Fd parent = OpenDirectory(_rootFd, it->parts, it->parts.size() - 1, false);
    if (parent.ok()) ::unlinkat(parent.get(), it->parts.back().c_str(), it->isDirectory ? AT_REMOVEDIR : 0);
  }
  _made.clear();
}

// Why an entry could not be unpacked: its data could not be read from the archive, the copy could not be written, or
// it would pass the unpack limit.
enum class EntryFault { Read, Write, OverLimit };

// Writes one entry; false with the fault and its reason when it cannot, counting its bytes against what is left.
bool WriteEntry(zip_t* zip, const Entry& entry, int rootFd, Made& made, std::uint64_t& left, EntryFault& fault,
                std::string& why) {
  // Assumed for every failure below except those of reading and of the limit, which set their own
  // fault.
  fault = EntryFault::Write;
  // Creates missing parents, since an archive need not list its directories as entries.
  Fd dir = OpenDirectory(rootFd, entry.parts, entry.parts.size() - 1, true, &made);
  if (!dir.ok()) {
    why = std::strerror(errno);
    return false;
  }
  std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(zip, entry.index, 0));
  if (!in) {  // a damaged local header or an unsupported method
    fault = EntryFault::Read;
    why = zip_strerror(zip);
    return false;
  }
  // O_EXCL fails on an existing file, so two entries that reduce to the same path, such as a/b and
  // a//b, refuse the archive.
  Fd out(::openat(dir.get(), entry.parts.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out.ok()) {
    why = std::strerror(errno);
    return false;
  }
  // Recorded before the first byte so that a half-written file is removed too. A file that was
  // already there failed above and is never recorded.
  made.File(entry.parts);
  std::vector<char> buffer(1 << 16);
  for (;;) {
    zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
    if (n < 0) {  // includes a checksum mismatch at the end
      fault = EntryFault::Read;
      why = std::string("corrupt data: ") + zip_file_strerror(in.get());
      return false;
    }
    if (n == 0) return true;
    // Tested before the subtraction, which would wrap around, and before the write. With 100000
    // left, a block of 65536 leaves 34464, and a following block of 40000 is refused.
    if (static_cast<std::uint64_t>(n) > left) {
      fault = EntryFault::OverLimit;
      return false;
    }
    left -= static_cast<std::uint64_t>(n);
    const char* p = buffer.data();
    zip_int64_t rest = n;
    while (rest > 0) {
      // A write may take fewer bytes than asked, so the loop continues from where it stopped.
      ssize_t w = ::write(out.get(), p, static_cast<size_t>(rest));
      if (w < 0) {
        if (errno == EINTR) continue;
        why = std::strerror(errno);
        return false;
      }
      p += w;
      rest -= w;
    }
  }
}

std::string Join(const std::string& directory, const std::vector<std::string>& parts) {
  std::string path = directory;
  for (const std::string& part : parts) {
    if (path.empty() || path.back() != '/') path += '/';
    path += part;
  }
  return path;
}
// The entry's name in the archive, as its components give it.
std::string EntryName(const std::vector<std::string>& parts) {
  std::string name;
  for (const std::string& part : parts) name += (name.empty() ? "" : "/") + part;
  return name;
}
}  // namespace

bool KOVStepArchiveUnpacker::SafeComponents(const std::string& entryName, std::vector<std::string>& parts) {
  parts.clear();
  if (entryName.empty() || entryName.front() == '/' || entryName.front() == '\\') return false;
  if (entryName.size() >= 2 && entryName[1] == ':') return false;  // drive letter
  std::string part;
  auto flush = [&]() -> bool {
    // Any ".." is refused, even in a/../b, which would stay inside the target. "a/./b" and "a//b"
    // both become a and b.
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
    return true;
  };
  for (char c : entryName) {
    if (c == '/' || c == '\\') {
      if (!flush()) return false;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      return false;
    } else {
      part += c;
    }
  }
  // The last component has no separator after it and is flushed here. "./" passes with no
  // components and Unpack skips it as a directory, while "." alone is refused.
  return flush() && (!parts.empty() || entryName.back() == '/' || entryName.back() == '\\');
}

bool KOVStepArchiveUnpacker::IsLinkOrSpecialMode(unsigned int mode, bool isDirectory) {
  const mode_t type = static_cast<mode_t>(mode) & S_IFMT;
  if (type == 0) return false;
  if (type == S_IFLNK) return true;
  return isDirectory ? type != S_IFDIR : type != S_IFREG;
}

bool KOVStepArchiveUnpacker::IsStepOrXmlName(const std::string& fileName) {
  static constexpr std::array<const char*, 8> kExtensions{".stp", ".step", ".p21", ".stpz", ".stepz",
                                                         ".stpx", ".stpxz", ".xml"};
  std::string lower = Lower(fileName);
  for (const char* ext : kExtensions) {
    std::string e(ext);
    // The name must be longer than the extension: "Part.STEP" matches, a file called just ".stp"
    // does not.
    if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

KOVStepArchiveUnpacker::Result KOVStepArchiveUnpacker::Unpack(const std::string& archivePath,
                                                              const std::string& targetDirectory, std::uint64_t limit) {
  Result result;
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> zip(zip_open(archivePath.c_str(), ZIP_RDONLY, &error));
  if (!zip) {
    zip_error_t why;
    zip_error_init_with_code(&why, error);
    result.error = std::string("cannot open the archive: ") + zip_error_strerror(&why);
    zip_error_fini(&why);
    return result;
  }
  zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  std::vector<Entry> entries;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_uint64_t index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(zip.get(), index, ZIP_FL_ENC_GUESS);
    std::string entryName = name ? name : "";
    bool isDirectory = !entryName.empty() && (entryName.back() == '/' || entryName.back() == '\\');
    std::vector<std::string> parts;
    if (!name || !SafeComponents(entryName, parts)) {
      result.error = "unsafe entry name: " + entryName;
      return result;
    }
    if (IsLinkOrSpecial(zip.get(), index, isDirectory)) {
      result.error = "entry is a link or a special file: " + entryName;
      return result;
    }
    entries.push_back({index, std::move(parts), isDirectory});
  }

  Fd rootFd(::open(targetDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!rootFd.ok()) {
    result.error = "cannot open the target directory: " + std::string(std::strerror(errno));
    return result;
  }
  if (limit == 0) {
    struct stat st {};
    // An archive whose size cannot be read counts as 0 bytes when the limit is computed.
    std::uint64_t size = ::stat(archivePath.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    limit = KOVDXFileServices::UnpackLimitFor(size, targetDirectory);
  }
  std::uint64_t left = limit;
  Made made(rootFd.get());
  // Every failure after writing begins goes through here. The file list is cleared because those
  // files are gone, and status still holds its initial E_FAIL.
  auto refuse = [&](std::string why) {
    made.RemoveAll();
    result.files.clear();
    result.error = std::move(why);
    return result;
  };
  // These point into entries, which must not grow or be reordered from here on.
  const Entry* topRoot = nullptr;
  const Entry* anyRoot = nullptr;
  size_t topCount = 0;
  for (const Entry& entry : entries) {
    if (entry.isDirectory) {
      if (!entry.parts.empty() && !OpenDirectory(rootFd.get(), entry.parts, entry.parts.size(), true, &made).ok())
        return refuse("cannot create directory " + Join(targetDirectory, entry.parts));
      continue;
    }
    EntryFault fault = EntryFault::Write;
    std::string why;
    if (!WriteEntry(zip.get(), entry, rootFd.get(), made, left, fault, why)) {
      if (fault == EntryFault::OverLimit)
        return refuse("the archive unpacks to more than " + std::to_string(limit) +
                      " bytes, the unpack limit; nothing was kept");
      if (fault == EntryFault::Read) return refuse("cannot read the entry " + EntryName(entry.parts) + ": " + why);
      return refuse("cannot write " + Join(targetDirectory, entry.parts) + ": " + why);
    }
    result.files.push_back(Join(targetDirectory, entry.parts));
    if (IsStepOrXmlName(entry.parts.back())) {
      if (!anyRoot) anyRoot = &entry;
      if (entry.parts.size() == 1) {
        if (!topRoot) topRoot = &entry;
        ++topCount;
      }
    }
  }
  // With geom/a.stp, m.stp and n.stp in that order, two candidates lie at the top, so the first of
  // all, geom/a.stp, becomes the root.
  const Entry* root = topCount == 1 ? topRoot : anyRoot;
  // Reached after everything was written, so an archive without a candidate is also rolled back.
  if (!root) return refuse("the archive holds no STEP or XML file");
  result.root = Join(targetDirectory, root->parts);
  result.status = S_OK;
  return result;
}
