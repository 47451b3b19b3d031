// DXSdaiMappedFile: a read-only memory mapping of a whole file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "DXSdaiInternal.h"

class DXSDAI_INTERNAL DXSdaiMappedFile {
 public:
  DXSdaiMappedFile() = default;
  ~DXSdaiMappedFile();
  DXSdaiMappedFile(const DXSdaiMappedFile&) = delete;
  DXSdaiMappedFile& operator=(const DXSdaiMappedFile&) = delete;
  // The mapping moves; the source is left closed.
  DXSdaiMappedFile(DXSdaiMappedFile&& other) noexcept;
  DXSdaiMappedFile& operator=(DXSdaiMappedFile&& other) noexcept;

  // Maps the file; false with a reason when it cannot be opened, is not a regular file or cannot be mapped.
  bool Open(const std::string& path, std::string& reason);
  void Close();
  std::string_view Text() const { return {static_cast<const char*>(_data), _size}; }
  // Tells the kernel the pages of [begin, end) may be dropped: they are re-read from the file if touched again.
  void Release(std::uint64_t begin, std::uint64_t end) const;

 private:
  void* _data = nullptr;
  size_t _size = 0;
};
