// DXSdaiArenaMemory: makes the reserved memory of a growing arena resident in steps, and hands back its unused tail.
#pragma once
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "DXSdaiInternal.h"

// Filling fresh memory costs a page fault per 4 KiB. An arena filled front to back asks the kernel for the
// next 256 KiB of its reserved capacity in one call instead (64 faults saved), never beyond the capacity;
// once filled, the pages past its size that were made resident for nothing are handed back.
class DXSDAI_INTERNAL DXSdaiArenaMemory {
 public:
  static constexpr std::uintptr_t kStep = 256 << 10;
  static constexpr std::uintptr_t kPage = 4096;
  static constexpr std::uintptr_t kMinTail = 64 << 10;

  // `ready`: bytes from the arena's start known resident; kept by the caller between calls. `done` of
  // `total` input bytes are parsed: the arena is not made resident much beyond the size that rate
  // foretells, since pages past the final size would stay resident for nothing.
  template <class T>
  static void PrefaultAhead(const std::vector<T>& v, std::uintptr_t& ready, std::uint64_t done, std::uint64_t total) {
    const auto base = reinterpret_cast<std::uintptr_t>(v.data());
    const std::uintptr_t used = v.size() * sizeof(T);
    if (!base || used + kStep / 2 < ready) return;
    std::uintptr_t limit = v.capacity() * sizeof(T);
    if (done > 0 && total > done) {
      const double expected = static_cast<double>(used) * (static_cast<double>(total) / static_cast<double>(done));
      limit = std::min<std::uintptr_t>(limit, static_cast<std::uintptr_t>(expected * 1.0625) + kPage);
    }
    const std::uintptr_t from = AlignUp(base + std::max(used, ready));
    const std::uintptr_t to = std::min(AlignDown(base + limit), from + kStep);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    ready = std::max(to > base ? to - base : 0, used + kStep);
  }

  template <class T>
  static void ReleaseTail(const std::vector<T>& v) {
    const auto base = reinterpret_cast<std::uintptr_t>(v.data());
    const std::uintptr_t from = AlignUp(base + v.size() * sizeof(T));
    const std::uintptr_t to = AlignDown(base + v.capacity() * sizeof(T));
    // A small tail is not worth the TLB flush that handing it back costs every thread.
    if (base && to > from + kMinTail) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  }

 private:
  static std::uintptr_t AlignUp(std::uintptr_t a) { return (a + kPage - 1) & ~(kPage - 1); }
  static std::uintptr_t AlignDown(std::uintptr_t a) { return a & ~(kPage - 1); }
};
