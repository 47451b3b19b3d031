// DXSdaiModel::Impl: the loaded state of a model (the text, the parsed chunks, types, ids) and value access.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DXSdaiCell.h"
#include "DXSdaiInstanceLayout.h"
#include "DXSdaiInternal.h"
#include "DXSdaiMappedFile.h"
#include "DXSdaiModel.h"
#include "DXSdaiParsedChunk.h"
#include "DXSdaiTypeEntry.h"

struct DXSDAI_INTERNAL DXSdaiModel::Impl {
  // A value handle's ref: the chunk in the top bits, the cell slot below.
  static constexpr int kChunkShift = 40;
  static constexpr std::uint64_t kSlotMask = (std::uint64_t{1} << kChunkShift) - 1;
  static constexpr std::uint64_t kNoValue = ~std::uint64_t{0};
  // A handle on an instance itself (extent members): this bit, then the packed instance.
  static constexpr std::uint64_t kDirectInstance = std::uint64_t{1} << 63;
  // A handle on one inner list of a Rows block: this bit, the chunk, the width in bits 32-39 and the slot of
  // the row's first number below (the parser keeps such rows below slot 2^32 and chunks below 2^22).
  static constexpr std::uint64_t kRow = std::uint64_t{1} << 62;
  static constexpr std::uint32_t kMaxRowChunks = 1u << 22;
  static constexpr std::uint32_t kMaxRowWidth = 255;
  static std::uint32_t ChunkOf(std::uint64_t ref) {
    return static_cast<std::uint32_t>(ref >> kChunkShift) & (kMaxRowChunks - 1);
  }
  static std::uint64_t RowRef(std::uint32_t chunk, std::uint64_t first, std::uint32_t width) {
    return kRow | (std::uint64_t{chunk} << kChunkShift) | (std::uint64_t{width} << 32) | first;
  }
  // Where the members of a list live: `count` cells from `first` (an ordinary list, or one row of a Rows
  // block), or, for a Rows block, `count` rows of `width` cells from `first`.
  struct Members {
    std::uint32_t chunk = 0;
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    std::uint32_t width = 0;
    bool rows = false;
    std::uint64_t Ref(std::uint64_t k) const {  // 0-based
      return rows ? RowRef(chunk, first + k * width, width) : Impl::Ref(chunk, first + k);
    }
  };
  // False when the value is no list.
  bool MembersOf(std::uint64_t ref, Members& out) const {
    if (ref == kNoValue || (ref & kDirectInstance)) return false;
    out.chunk = ChunkOf(ref);
    if (ref & kRow) {
      out.first = ref & 0xFFFFFFFFu;
      out.count = (ref >> 32) & 0xFFu;
      out.rows = false;
      return true;
    }
    const std::uint64_t cell = chunks[out.chunk]->cells[ref & kSlotMask];
    const DXSdaiCell::Tag tag = DXSdaiCell::TagOf(cell);
    if (tag != DXSdaiCell::Aggregate && tag != DXSdaiCell::Rows) return false;
    const std::uint64_t block = DXSdaiCell::Payload(cell);
    const std::uint64_t head = chunks[out.chunk]->cells[block];
    out.first = block + 1;
    out.rows = tag == DXSdaiCell::Rows;
    out.count = out.rows ? (head & 0xFFFFFFFFu) : head;
    out.width = out.rows ? static_cast<std::uint32_t>(head >> 32) : 0;
    return true;
  }
  // An instance reference once resolved: the chunk above bit 32, the position in the chunk below.
  static std::uint64_t PackInstance(std::uint32_t chunk, std::uint32_t index) {
    return (std::uint64_t{chunk} << 32) | index;
  }

  explicit Impl(DXSdaiModel* owner) : owner(owner) {}
  ~Impl();
  void Clear();

  DXSdaiModel* owner;
  std::string name;
  std::string schemaName;
  const DXSdaiSchemaDictionary* dictionary = nullptr;
  DXSdaiHeader header;
  std::vector<DXSdaiDiagnostic> diagnostics;
  std::array<std::uint64_t, kDXSdaiDiagnosticKinds> unkept{};  // faults only counted, by kind

  DXSdaiMappedFile file;
  std::string ownedText;   // the text of ReadBuffer
  std::string_view text;

  std::vector<std::unique_ptr<DXSdaiParsedChunk>> chunks;
  std::uint32_t firstChunkNumber = 0;   // the chunks' run of numbers in DXSdaiChunkRegistry
  std::uint32_t chunkNumbers = 0;
  std::vector<size_t> chunkFirst;   // position of each chunk's first instance among all
  size_t instanceCount = 0;
  std::vector<DXSdaiTypeEntry> types;

  // Dense id table when ids are compact (global position + 1, 0 for none); a hash map otherwise.
  std::vector<std::uint32_t> denseIds;
  std::unordered_map<DXSdaiInstanceId, std::uint32_t> sparseIds;

  // Caches built on demand; the mutex lets several readers share one model.
  std::mutex cacheMutex;
  std::mutex extentMutex;  // extents are filled under it, apart from the caches they read
  std::unordered_map<std::uint64_t, std::unique_ptr<DXSdaiAggrInstance>> aggregates;
  std::unordered_map<int, std::unique_ptr<DXSdaiEntityDefinition>> definitions;
  std::map<std::pair<int, std::string>, std::unordered_map<const DXSdaiAppInstance*, std::vector<DXSdaiAppInstance*>>>
      referencing;

  // --- value access ---
  std::uint64_t CellAt(std::uint64_t ref) const {
    if (ref == kNoValue) return DXSdaiCell::Make(DXSdaiCell::Unset, 0);
    if (ref & kDirectInstance) return DXSdaiCell::Make(DXSdaiCell::Reference, ref & ~kDirectInstance);
    if (ref & kRow) return DXSdaiCell::Make(DXSdaiCell::RowView, 0);
    return chunks[ref >> kChunkShift]->cells[ref & kSlotMask];
  }
  static std::uint64_t Ref(std::uint32_t chunk, std::uint64_t slot) {
    return (std::uint64_t{chunk} << kChunkShift) | slot;
  }
  std::uint32_t LocalChunk(const DXSdaiAppInstance& instance) const {
    return DXSdaiInstanceLayout::ChunkNumber(instance) - firstChunkNumber;
  }
  // The model's type of an instance (the record holds its chunk's index).
  std::uint32_t TypeIndex(const DXSdaiAppInstance& instance) const {
    return chunks[LocalChunk(instance)]->typeMap[DXSdaiInstanceLayout::Type(instance)];
  }
  const DXSdaiTypeEntry& TypeOf(const DXSdaiAppInstance& instance) const { return types[TypeIndex(instance)]; }
  DXSdaiAppInstance* InstanceOf(std::uint64_t packed) const {
    return &chunks[packed >> 32]->instances[packed & 0xFFFFFFFFu];
  }
  DXSdaiAppInstance* InstanceAtPosition(size_t position) const;
  DXSdaiAppInstance* FindById(DXSdaiInstanceId id) const;
  // The packed instance of an id; `hint` is the chunk of the previous answer (references are mostly near).
  bool PackedOfId(DXSdaiInstanceId id, std::uint64_t& packed, size_t& hint) const;
  size_t PositionOf(const DXSdaiAppInstance* instance) const;
  std::uint64_t DirectRef(const DXSdaiAppInstance* instance) const;

  // Ref of the parameter block of partial `k` (file order) of an instance; of the instance for a simple one.
  std::uint64_t PartialBlock(const DXSdaiAppInstance& instance, size_t k) const;
  // Ref of an attribute's value, kNoValue when the instance has no such attribute.
  std::uint64_t AttributeRef(const DXSdaiAppInstance& instance, std::string_view attribute) const;
  DXSdaiAggrInstance* AggregateOf(std::uint64_t ref);
  std::string TypeNameOfTyped(std::uint64_t ref) const;
  bool IsKindOf(const DXSdaiAppInstance& instance, int entity, std::string_view name) const;
  void FillExtent(int entity, DXSdaiAggrInstance& extent);
};
