// DXSdaiChunkRegistry: process-wide numbers of parsed chunks, so that an instance finds its model from its own flags.
#include "DXSdaiChunkRegistry.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {
constexpr std::uint32_t kBlockBits = 12;
constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
constexpr std::uint32_t kBlocks = 1u << 11;  // 2^23 numbers: what an instance record can hold

struct Block {
  std::atomic<DXSdaiModel*> owners[kBlockSize] = {};
};

// Blocks are created on first use and live as long as the process, so readers never see one freed.
std::atomic<Block*> g_blocks[kBlocks] = {};
std::mutex g_mutex;
std::uint32_t g_next = 1;
std::vector<std::pair<std::uint32_t, std::uint32_t>> g_free;  // runs given back: first, count

void SetOwners(std::uint32_t first, std::uint32_t count, DXSdaiModel* model) {
  for (std::uint32_t n = first; n < first + count; ++n) {
    Block* b = g_blocks[n >> kBlockBits].load(std::memory_order_acquire);
    if (!b) {
      b = new Block;
      g_blocks[n >> kBlockBits].store(b, std::memory_order_release);
    }
    b->owners[n & (kBlockSize - 1)].store(model, std::memory_order_release);
  }
}
}  // namespace

std::uint32_t DXSdaiChunkRegistry::Acquire(std::uint32_t count, DXSdaiModel* model) {
  if (count == 0) count = 1;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::uint32_t first = kNone;
  for (auto it = g_free.begin(); it != g_free.end(); ++it) {
    if (it->second < count) continue;
    first = it->first;
    it->first += count;
    it->second -= count;
    if (!it->second) g_free.erase(it);
    break;
  }
  if (first == kNone) {
    if (g_next > kBlocks * kBlockSize - count) return kNone;
    first = g_next;
    g_next += count;
  }
  SetOwners(first, count, model);
  return first;
}

void DXSdaiChunkRegistry::Release(std::uint32_t first, std::uint32_t count) {
  if (first == kNone) return;
  if (count == 0) count = 1;
  std::lock_guard<std::mutex> lock(g_mutex);
  SetOwners(first, count, nullptr);
  g_free.emplace_back(first, count);
  // Runs given back side by side become one, so that a later larger load can reuse them.
  std::sort(g_free.begin(), g_free.end());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> merged;
  for (const auto& run : g_free) {
    if (!merged.empty() && merged.back().first + merged.back().second == run.first) merged.back().second += run.second;
    else merged.push_back(run);
  }
  g_free = std::move(merged);
}

DXSdaiModel* DXSdaiChunkRegistry::Owner(std::uint32_t number) {
  const Block* b = g_blocks[(number >> kBlockBits) & (kBlocks - 1)].load(std::memory_order_acquire);
  return b ? b->owners[number & (kBlockSize - 1)].load(std::memory_order_relaxed) : nullptr;
}
