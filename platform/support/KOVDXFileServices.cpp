// Unpacking through zlib and libzip into one named target file.
#include "KOVDXFileServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "KOVDXFileSystem.h"
#include "KOVDXUnicodeString.h"
#include "KOVTrace.h"

namespace {
// ExtractOrUncompressFile returns these codes to its caller unchanged, so their values are part of
// its contract.
constexpr int kOk = 0;
constexpr int kUnreadable = -1;
constexpr int kUnknownFormat = -2;
constexpr int kCorrupt = -3;
constexpr int kTargetRefused = -4;
constexpr int kWriteFailed = -5;
constexpr int kTooLarge = -6;
// 64 KiB, the size of one read and of one limit check; it also fits the unsigned length that
// gzread takes.
constexpr size_t kChunk = 1 << 16;

// Atomic so that one thread may set it while another unpacks. An unpacking reads it once, before
// its target is created, so a change affects later calls.
std::atomic<std::uint64_t> UnpackLimitSetting{0};

// The target file, created new and removed again unless Keep() is called.
class TargetFile {
 public:
  // O_EXCL makes the open fail on an existing entry. The error is meaningful only when IsOpen() is
  // false, since a successful open need not reset errno.
  TargetFile(const std::string& path, std::uint64_t limit) : _path(path), _limit(limit) {
    _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    _error = errno;
  }
  ~TargetFile() {
    if (_fd >= 0) ::close(_fd);
    // A failed open leaves _fd at -1, so a file that was already there is never removed; after
    // Keep() _fd is -1 as well and nothing is left to do here.
    if (_fd >= 0 && !_kept) ::unlink(_path.c_str());
  }
  bool IsOpen() const { return _fd >= 0; }
  int OpenError() const { return _error; }
  // False past the limit, or when the disk refuses the bytes (errno tells why).
  bool Write(const char* data, size_t size) {
    // Written as a subtraction because _written never exceeds _limit, so it cannot wrap, while
    // _written + size could. With a limit of 100 and 90 written, 10 more bytes pass and 11 are
    // refused before any of them reaches the disk.
    if (size > _limit - _written) {
      _overLimit = true;
      return false;
    }
    _written += size;
    while (size > 0) {
      ssize_t n = ::write(_fd, data, size);
      // A signal may interrupt write before it takes a byte; the same bytes are then tried again.
      // A short write is no failure either: the loop carries on with the rest.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  bool OverLimit() const { return _overLimit; }
  std::uint64_t Limit() const { return _limit; }
  // Closing is part of success, because some file systems report a failed write only at close. _fd
  // is cleared first so that the destructor cannot close the same number twice.
  bool Keep() {
    int fd = _fd;
    _fd = -1;
    if (::close(fd) != 0) {
      ::unlink(_path.c_str());
      return false;
    }
    _kept = true;
    return true;
  }

 private:
  std::string _path;
  std::uint64_t _limit;
  std::uint64_t _written = 0;
  int _fd = -1;
  int _error = 0;
  bool _kept = false;
  bool _overLimit = false;
};

// Takes over sourceFd and closes it on each path, so the caller must not use it afterwards. Data
// goes to the target as it is inflated, before the end of the stream has been verified; a late
// error therefore relies on the caller not calling Keep().
int Gunzip(int sourceFd, TargetFile& target) {
  gzFile in = gzdopen(sourceFd, "rb");
  if (!in) {
    ::close(sourceFd);
    return kUnreadable;
  }
  std::vector<char> buffer(kChunk);
  int result = kOk;
  for (;;) {
    int n = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) {
      result = kCorrupt;
      break;
    }
    if (n == 0) {
      // A stream cut short reads as a clean end; zlib reports it through the error state.
      int err = Z_OK;
      gzerror(in, &err);
      if (err != Z_OK && err != Z_STREAM_END) result = kCorrupt;
      break;
    }
    if (!target.Write(buffer.data(), static_cast<size_t>(n))) {
      // Write answers false for two reasons; OverLimit() tells the limit from a disk error.
      result = target.OverLimit() ? kTooLarge : kWriteFailed;
      break;
    }
  }
  gzclose(in);  // closes sourceFd as well
  return result;
}

// Unix zip tools keep the file mode in the upper 16 bits of the external attributes, so a mode of
// 0120777 there marks a symbolic link. Such an entry's data is the link's target path, not file
// content. Entries from other systems, or without readable attributes, count as no link.
bool IsLinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Reads the archive through the descriptor already checked to be a regular file, never by its name again.
int Unzip(int sourceFd, TargetFile& target) {
  int error = 0;
  zip_t* archive = zip_fdopen(sourceFd, ZIP_RDONLY, &error);
  if (!archive) {
    ::close(sourceFd);  // still ours when libzip refuses it
    return kCorrupt;
  }
  int result = kCorrupt;  // an archive without a regular entry holds nothing to unpack
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry that cannot be described or has no name is passed over, and the search goes on with
    // the next one.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    size_t length = std::strlen(st.name);
    // Zip marks a directory by a trailing slash, as in "parts/". For an archive holding "parts/"
    // and then "parts/a.stp", the second entry is the one unpacked.
    if (length == 0 || st.name[length - 1] == '/' || IsLinkEntry(archive, static_cast<zip_uint64_t>(i))) continue;
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    // The result is still kCorrupt here: a regular entry that cannot be opened, for instance an
    // encrypted one without a password, ends the search instead of giving way to a later entry.
    if (!file) break;
    std::vector<char> buffer(kChunk);
    zip_uint64_t total = 0;
    result = kOk;
    for (;;) {
      zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
      if (n < 0) {
        result = kCorrupt;  // includes a CRC mismatch found at the end of the entry
        break;
      }
      if (n == 0) break;
      total += static_cast<zip_uint64_t>(n);
      if (!target.Write(buffer.data(), static_cast<size_t>(n))) {
        result = target.OverLimit() ? kTooLarge : kWriteFailed;
        break;
      }
    }
    zip_fclose(file);
    // Catches an entry that ended without a read error but gave a different number of bytes than
    // the archive's directory announces.
    if (result == kOk && (st.valid & ZIP_STAT_SIZE) && total != st.size) result = kCorrupt;
    break;
  }
  // Discard rather than zip_close, since the archive was opened for reading and there is nothing
  // to write back.
  zip_discard(archive);  // closes sourceFd as well
  return result;
}
}  // namespace

// Control runs from checking the source through its descriptor, to choosing the format, fixing the
// limit, creating the target and unpacking. Each failure before the unpacking closes fd itself;
// from then on Gunzip or Unzip owns it. A failed unpacking removes the target when out goes out of
// scope.
int KOVDXFileServices::ExtractOrUncompressFile(const KOVUnicodeString& source, const KOVUnicodeString& target,
                                               std::string* reason) {
  auto fail = [&](int result, const std::string& why) {
    GetStepTrace()->TraPut(2, "<E> Cannot unpack %s: %s\n", source.c_str(), why.c_str());
    if (reason) *reason = why;
    return result;
  };
  if (reason) reason->clear();
  if (source.IsNull() || target.IsNull()) return fail(kUnreadable, "no file named");
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO; the fstat below
  // then rejects it.
  int fd = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(kUnreadable, std::strerror(errno));
  struct stat st {};
  unsigned char magic[4] = {};
  ssize_t got = 0;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(kUnreadable, "not a regular file");
  }
  // pread leaves the file offset at 0, so zlib and libzip start at the first byte although the
  // magic was already read. A file shorter than 4 bytes gives a smaller count, which the tests
  // below take into account.
  got = ::pread(fd, magic, sizeof magic, 0);
  bool gzip = got >= 2 && magic[0] == 0x1f && magic[1] == 0x8b;
  bool zip = got == 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0;
  if (!gzip && !zip) {
    ::close(fd);
    return fail(kUnknownFormat, "neither gzip nor zip data");
  }
  const std::uint64_t limit =
      UnpackLimitFor(static_cast<std::uint64_t>(st.st_size), KOVDXUnicodeString(target).GetDirectory());
  TargetFile out(target.str(), limit);
  if (!out.IsOpen()) {
    ::close(fd);
    return fail(kTargetRefused, "cannot create " + target.str() + ": " + std::strerror(out.OpenError()));
  }
  int result = gzip ? Gunzip(fd, out) : Unzip(fd, out);
  int writeError = errno;
  if (result == kOk && !out.Keep()) result = kWriteFailed;
  switch (result) {
    case kOk: return kOk;
    case kCorrupt: return fail(result, gzip ? "the gzip data is corrupt or cut short" : "the zip data is corrupt or holds no file");
    case kTooLarge:
      return fail(result, "it unpacks to more than " + std::to_string(out.Limit()) +
                              " bytes, the unpack limit; nothing was kept");
    case kWriteFailed: return fail(result, "writing " + target.str() + " failed: " + std::strerror(writeError));
    default: return fail(result, "cannot read the compressed data");
  }
}

void KOVDXFileServices::SetUnpackLimit(std::uint64_t bytes) { UnpackLimitSetting = bytes; }

std::uint64_t KOVDXFileServices::GetUnpackLimit() { return UnpackLimitSetting; }

std::uint64_t KOVDXFileServices::UnpackLimitRule(std::uint64_t setting, std::uint64_t compressedSize,
                                                 std::uint64_t freeBytes) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t limit = setting;
  // The division guards the product against overflow. By default 5 MiB compressed gives 500 MiB,
  // raised to 1 GiB, while 50 MiB gives 5000 MiB.
  if (limit == 0) limit = compressedSize > most / 100 ? most : std::max(100 * compressedSize, kGiB);
  // Keeps 1 GiB of the disk free even against an explicit setting: with 3 GiB free at most 2 GiB
  // may be written. At 1 GiB free or less the room is 0, and the first byte written is refused as
  // over the limit.
  const std::uint64_t room = freeBytes > kGiB ? freeBytes - kGiB : 0;
  return std::min(limit, room);
}

std::uint64_t KOVDXFileServices::FreeSpace(const KOVUnicodeString& path) {
  struct statvfs vfs {};
  // A target named without a folder lands in the current directory, so that file system is
  // measured.
  const std::string where = path.IsNull() ? std::string(".") : path.str();
  if (::statvfs(where.c_str(), &vfs) != 0) return std::numeric_limits<std::uint64_t>::max();
  // f_bavail counts the blocks open to unprivileged users, without the reserve for root, in units
  // of f_frsize.
  return static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
}

std::uint64_t KOVDXFileServices::UnpackLimitFor(std::uint64_t compressedSize, const KOVUnicodeString& folder) {
  return UnpackLimitRule(GetUnpackLimit(), compressedSize, FreeSpace(folder));
}

int KOVDXFileServices::IsAReadableFile(const KOVUnicodeString& path) {
  // The conditional binds last: 0 needs both tests to hold. access checks against the real user
  // id, not the effective one.
  return KOVDXFileSystem::IsFile(path) && ::access(path.c_str(), R_OK) == 0 ? 0 : -1;
}

void KOVDXFileServices::SplitFilePath(const KOVUnicodeString& path, KOVUnicodeString& directory,
                                      KOVUnicodeString& basename, KOVUnicodeString& extension) {
  KOVDXUnicodeString p(path);
  directory = p.GetDirectory();
  basename = p.GetBasename();
  KOVUnicodeString ext = p.GetExtension();
  // An empty extension has no dot to drop, so it is passed on as it is.
  extension = ext.IsNull() ? ext : ext.SubString(1);
}
