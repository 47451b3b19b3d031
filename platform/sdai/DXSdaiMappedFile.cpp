// DXSdaiMappedFile: a read-only memory mapping of a whole file.
#include "DXSdaiMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Opens a regular file, maps its whole length read-only and owns that mapping until Close,
// destruction or a move ends or transfers it. The pointer and size leave each method as a matching
// pair, so Text gives an empty view when nothing is mapped. Views taken from Text dangle once the
// mapping is gone.
DXSdaiMappedFile::~DXSdaiMappedFile() { Close(); }

DXSdaiMappedFile::DXSdaiMappedFile(DXSdaiMappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

DXSdaiMappedFile& DXSdaiMappedFile::operator=(DXSdaiMappedFile&& other) noexcept {
  if (this != &other) {
    // Unmaps the current file first, since overwriting _data would lose the only pointer to it.
    Close();
    _data = std::exchange(other._data, nullptr);
    _size = std::exchange(other._size, 0);
  }
  return *this;
}

void DXSdaiMappedFile::Close() {
  if (_data && _size) munmap(_data, _size);
  _data = nullptr;
  _size = 0;
}

bool DXSdaiMappedFile::Open(const std::string& path, std::string& reason) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    ::close(fd);
    return false;
  }
  _size = static_cast<size_t>(st.st_size);
  // mmap rejects a zero length, so an empty file succeeds without a mapping.
  if (_size == 0) {
    ::close(fd);
    return true;
  }
  void* p = mmap(nullptr, _size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    reason = std::strerror(errno);
    _size = 0;
    return false;
  }
  _data = p;
  madvise(_data, _size, MADV_SEQUENTIAL);
  return true;
}

void DXSdaiMappedFile::Release(std::uint64_t begin, std::uint64_t end) const {
  if (!_data) return;
  const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // Rounds begin up and end down so that only whole pages inside the range go: with 4096-byte
  // pages, [5000, 13000) drops [8192, 12288).
  const std::uint64_t first = (begin + page - 1) / page * page;
  const std::uint64_t last = (end < _size ? end : _size) / page * page;
  if (last > first) madvise(static_cast<char*>(_data) + first, last - first, MADV_DONTNEED);
}
