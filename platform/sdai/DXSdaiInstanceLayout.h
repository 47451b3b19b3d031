// DXSdaiInstanceLayout: the reader's and the model's access to the private layout of DXSdaiAppInstance.
#pragma once
#include <cstdint>

#include "DXSdaiAppInstance.h"

struct DXSdaiInstanceLayout {
  static constexpr std::uint32_t kComplex = 1;

  // `chunkNumber`: the chunk's number in DXSdaiChunkRegistry, which answers its model.
  static DXSdaiAppInstance Make(DXSdaiInstanceId id, std::uint32_t type, bool complex, std::uint32_t chunkNumber,
                                std::uint64_t params) {
    DXSdaiAppInstance i;
    i._id = id;
    i._type = type;
    i._flags = (complex ? kComplex : 0) | (chunkNumber << 8);
    i._params = params;
    return i;
  }
  static DXSdaiInstanceId Id(const DXSdaiAppInstance& i) { return i._id; }
  static std::uint32_t Type(const DXSdaiAppInstance& i) { return i._type; }
  static void SetType(DXSdaiAppInstance& i, std::uint32_t type) { i._type = type; }
  static bool IsComplex(const DXSdaiAppInstance& i) { return (i._flags & kComplex) != 0; }
  static std::uint32_t ChunkNumber(const DXSdaiAppInstance& i) { return i._flags >> 8; }
  static std::uint64_t Params(const DXSdaiAppInstance& i) { return i._params; }
};

// Every byte here is paid once per instance of a file.
static_assert(sizeof(DXSdaiAppInstance) == 24);
