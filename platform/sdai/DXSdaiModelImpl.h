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
