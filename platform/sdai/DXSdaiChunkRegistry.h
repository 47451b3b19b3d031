// DXSdaiChunkRegistry: process-wide numbers of parsed chunks, so that an instance finds its model from its own flags.
#pragma once
#include <cstdint>

#include "DXSdaiInternal.h"

class DXSdaiModel;

// An instance record holds no model pointer (eight bytes of every instance): it holds the number of its
// chunk, and this table answers the chunk's model. A model takes a run of consecutive numbers per load and
// gives it back when it is cleared; reading the table takes no lock.
class DXSDAI_INTERNAL DXSdaiChunkRegistry {
 public:
  static constexpr std::uint32_t kNone = 0;  // never handed out: the number of a default instance record

  // The first of `count` consecutive numbers now owned by `model`; kNone when the table is full.
  static std::uint32_t Acquire(std::uint32_t count, DXSdaiModel* model);
  static void Release(std::uint32_t first, std::uint32_t count);
  static DXSdaiModel* Owner(std::uint32_t number);
};
