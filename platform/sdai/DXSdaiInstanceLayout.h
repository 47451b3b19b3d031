// DXSdaiInstanceLayout: the reader's and the model's access to the private layout of DXSdaiAppInstance.
#pragma once
#include <cstdint>

#include "DXSdaiAppInstance.h"
#include "KOVExport.h"

struct KOV_EXPORT DXSdaiInstanceLayout {
  // What the two words can hold. Ids are at most 48 bits (the reader refuses larger ones); the reader
  // keeps each piece's parameter blocks below 2^32 slots and its type names (the record holds the
  // piece's index of its type) below 2^24.
  static constexpr std::uint32_t kMaxTypes = 1u << 24;
  static constexpr std::uint32_t kMaxChunkNumbers = 1u << 23;
  static constexpr std::uint64_t kMaxParams = 0xFFFFFFFFull;
  static constexpr std::uint64_t kIdMask = (std::uint64_t{1} << 48) - 1;

  // `chunkNumber`: the chunk's number in DXSdaiChunkRegistry, which answers its model.
  static DXSdaiAppInstance Make(DXSdaiInstanceId id, std::uint32_t type, bool complex, std::uint32_t chunkNumber,
                                std::uint64_t params) {
    DXSdaiAppInstance i;
    i._word0 = (static_cast<std::uint64_t>(id) & kIdMask) | (std::uint64_t{type & 0xFFFFu} << 48);
    i._word1 = (params & kMaxParams) | (complex ? std::uint64_t{1} << 32 : 0) |
               (std::uint64_t{chunkNumber & (kMaxChunkNumbers - 1)} << 33) | (std::uint64_t{(type >> 16) & 0xFFu} << 56);
    return i;
  }
  static DXSdaiInstanceId Id(const DXSdaiAppInstance& i) { return static_cast<DXSdaiInstanceId>(i._word0 & kIdMask); }
  static std::uint32_t Type(const DXSdaiAppInstance& i) {
    return static_cast<std::uint32_t>(i._word0 >> 48) | (static_cast<std::uint32_t>(i._word1 >> 56) << 16);
  }
  static bool IsComplex(const DXSdaiAppInstance& i) { return ((i._word1 >> 32) & 1u) != 0; }
  static std::uint32_t ChunkNumber(const DXSdaiAppInstance& i) {
    return static_cast<std::uint32_t>(i._word1 >> 33) & (kMaxChunkNumbers - 1);
  }
  static std::uint64_t Params(const DXSdaiAppInstance& i) { return i._word1 & kMaxParams; }
};

// Every byte here is paid once per instance of a file.
static_assert(sizeof(DXSdaiAppInstance) == 16);
