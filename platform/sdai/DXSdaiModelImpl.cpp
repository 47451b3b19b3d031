// DXSdaiModel::Impl: the loaded state of a model (the text, the parsed chunks, types, ids) and value access.
#include "DXSdaiModelImpl.h"

#include <algorithm>
#include <cctype>

#include "DXSdaiChunkRegistry.h"
#include "DXSdaiLexer.h"
#include "DXSdaiNameCompare.h"
#include "DXSdaiSchemaDictionary.h"

// Holds the parsed chunks and answers value queries through 64-bit refs that pack a chunk number
// and a cell slot. Ids lead to a global position, chunkFirst turns a position into a chunk and an
// index, and an instance leads back to its chunk through its registry number less
// firstChunkNumber. Attribute lookup goes from the instance's type through the dictionary to a
// cell in its parameter block. Aggregates are wrapped on demand and cached under cacheMutex. The
// chunk numbers go back to the registry on destruction and on Clear.
DXSdaiModel::Impl::~Impl() { DXSdaiChunkRegistry::Release(firstChunkNumber, chunkNumbers); }

void DXSdaiModel::Impl::Clear() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  DXSdaiChunkRegistry::Release(firstChunkNumber, chunkNumbers);
  // Zeroed after the release so that the destructor, or a second Clear, does not give back the
  // same run of numbers.
  firstChunkNumber = 0;
  chunkNumbers = 0;
  header = DXSdaiHeader();
  diagnostics.clear();
  unkept.fill(0);
  chunks.clear();
  chunkFirst.clear();
  instanceCount = 0;
  types.clear();
  denseIds.clear();
  sparseIds.clear();
  aggregates.clear();
  definitions.clear();
  referencing.clear();
  // Unmapping comes after the chunks and caches are gone; text is reset below because it may view
  // the mapping or ownedText.
  file.Close();
  ownedText.clear();
  text = {};
}

DXSdaiAppInstance* DXSdaiModel::Impl::InstanceAtPosition(size_t position) const {
  if (position >= instanceCount) return nullptr;
  // Finds the last chunk starting at or before the position: with starts {0, 100, 250}, position
  // 120 gives chunk 1, index 20. Where an empty chunk shares its start with the next one, this
  // picks the later, which holds the instance.
  const auto it = std::upper_bound(chunkFirst.begin(), chunkFirst.end(), position);
  const size_t c = static_cast<size_t>(it - chunkFirst.begin()) - 1;
  return &chunks[c]->instances[position - chunkFirst[c]];
}

DXSdaiAppInstance* DXSdaiModel::Impl::FindById(DXSdaiInstanceId id) const {
  if (!denseIds.empty()) {
    if (id >= denseIds.size() || !denseIds[id]) return nullptr;
    // Dense entries store position + 1 so that 0 can mean no instance; sparse entries store the
    // plain position.
    return InstanceAtPosition(denseIds[id] - 1);
  }
  const auto it = sparseIds.find(id);
  return it == sparseIds.end() ? nullptr : InstanceAtPosition(it->second);
}

bool DXSdaiModel::Impl::PackedOfId(DXSdaiInstanceId id, std::uint64_t& packed, size_t& hint) const {
  size_t position = 0;
  if (!denseIds.empty()) {
    if (id >= denseIds.size() || !denseIds[id]) return false;
    position = denseIds[id] - 1;
  } else {
    const auto it = sparseIds.find(id);
    if (it == sparseIds.end()) return false;
    position = it->second;
  }
  // Keeps the hinted chunk when the position falls inside it and searches only otherwise. An
  // out-of-range hint is accepted and corrected, so a caller may start from any value.
  if (hint >= chunkFirst.size() || position < chunkFirst[hint] ||
      (hint + 1 < chunkFirst.size() && position >= chunkFirst[hint + 1])) {
    const auto it = std::upper_bound(chunkFirst.begin(), chunkFirst.end(), position);
    hint = static_cast<size_t>(it - chunkFirst.begin()) - 1;
  }
  packed = PackInstance(static_cast<std::uint32_t>(hint), static_cast<std::uint32_t>(position - chunkFirst[hint]));
  return true;
}

size_t DXSdaiModel::Impl::PositionOf(const DXSdaiAppInstance* instance) const {
  const std::uint32_t c = LocalChunk(*instance);
  // The pointer difference is the index because a chunk keeps its instances in one contiguous
  // array; the pointer must come from this model.
  return chunkFirst[c] + static_cast<size_t>(instance - chunks[c]->instances.data());
}

std::uint64_t DXSdaiModel::Impl::DirectRef(const DXSdaiAppInstance* instance) const {
  const std::uint32_t c = LocalChunk(*instance);
  // CellAt strips the marker bit and presents the rest as a Reference cell, so an instance can be
  // handled like any other value.
  return kDirectInstance | PackInstance(c, static_cast<std::uint32_t>(instance - chunks[c]->instances.data()));
}

std::uint64_t DXSdaiModel::Impl::PartialBlock(const DXSdaiAppInstance& instance, size_t k) const {
  const std::uint32_t c = LocalChunk(instance);
  const std::uint64_t block = DXSdaiInstanceLayout::Params(instance);
  if (!DXSdaiInstanceLayout::IsComplex(instance)) return Ref(c, block);
  const std::vector<std::uint64_t>& cells = chunks[c]->cells;
  // A complex instance's block starts with its number of partials, followed by one cell per
  // partial whose payload is the slot of that partial's own block.
  if (k >= cells[block]) return kNoValue;
  return Ref(c, DXSdaiCell::Payload(cells[block + 1 + k]));
}

std::uint64_t DXSdaiModel::Impl::AttributeRef(const DXSdaiAppInstance& instance, std::string_view attribute) const {
  if (!dictionary) return kNoValue;
  const DXSdaiTypeEntry& type = TypeOf(instance);
  const std::uint32_t c = LocalChunk(instance);
  const std::vector<std::uint64_t>& cells = chunks[c]->cells;
  std::uint64_t aliased = kNoValue;
  for (size_t p = 0; p < type.entities.size(); ++p) {
    const int e = type.entities[p];
    if (e < 0) continue;
    const int k = dictionary->FindAttribute(e, attribute);
    if (k < 0) continue;
    std::uint64_t position = static_cast<std::uint64_t>(k);
    if (type.complex) {
      // A partial holds only the entity's own attributes; an inherited one lives in another partial.
      const DXSdaiEntityInfo& info = dictionary->Entity(e);
      const std::uint32_t own = info.ownAttributeBegin;
      if (position < own) continue;
      // With ownAttributeBegin 2, attribute 3 of the entity is parameter 1 of its partial.
      position -= own;
    }
    const std::uint64_t block = PartialBlock(instance, p) & kSlotMask;
    if (position >= cells[block]) return kNoValue;  // fewer parameters than the entity has attributes
    // (CHARACTERIZED_OBJECT(...) REPRESENTATION('name', ...)): NAME is the representation's; NAME_CO the other.
    if (type.complex && aliased == kNoValue && dictionary->IsAliasedAttribute(e, attribute)) {
      // Remembers the first aliased match and keeps looking; it is returned only when no other
      // partial supplies the attribute.
      aliased = Ref(c, block + 1 + position);
      continue;
    }
    return Ref(c, block + 1 + position);
  }
  return aliased;
}

DXSdaiAggrInstance* DXSdaiModel::Impl::AggregateOf(std::uint64_t ref) {
  Members run;
  if (!MembersOf(ref, run)) return nullptr;
  std::lock_guard<std::mutex> lock(cacheMutex);
  auto& slot = aggregates[ref];
  if (!slot) {
    std::vector<DXSdaiPrimitiveH> members;
    members.reserve(run.count);
    // Members are handles, not copied values. For a Rows block each handle stands for a whole row:
    // with rows of width 3 from slot 11, the first two refs point at slots 11 and 14.
    for (std::uint64_t k = 0; k < run.count; ++k) members.emplace_back(owner, run.Ref(k));
    slot = std::make_unique<DXSdaiAggrInstance>(std::move(members));
  }
  return slot.get();
}

std::string DXSdaiModel::Impl::TypeNameOfTyped(std::uint64_t ref) const {
  const std::uint64_t cell = CellAt(ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::Typed) return {};
  // Direct-instance, row and missing refs have returned above, as CellAt gives them other tags, so
  // the shift yields a plain chunk number.
  const std::uint32_t c = static_cast<std::uint32_t>(ref >> kChunkShift);
  std::string name(DXSdaiLexer::KeywordAt(text, chunks[c]->cells[DXSdaiCell::Payload(cell)]));
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

bool DXSdaiModel::Impl::IsKindOf(const DXSdaiAppInstance& instance, int entity, std::string_view name) const {
  const DXSdaiTypeEntry& type = TypeOf(instance);
  for (size_t p = 0; p < type.partials.size(); ++p) {
    const int e = type.entities[p];
    // Subtyping decides when both sides are known to the dictionary; otherwise the partial's
    // written name is compared, so an entity the schema lacks can still match itself by name.
    if (e >= 0 && entity >= 0 && dictionary) {
      if (dictionary->IsSubtypeOf(e, entity)) return true;
    } else if (DXSdaiEqualsIgnoringCase(type.partials[p], name)) {
      return true;
    }
  }
  return false;
}

void DXSdaiModel::Impl::FillExtent(int entity, DXSdaiAggrInstance& extent) {
  extent.Empty();
  if (!dictionary) return;
  std::vector<bool> match(types.size(), false);
  bool any = false;
  for (size_t t = 0; t < types.size(); ++t) {
    for (int e : types[t].entities)
      if (e >= 0 && dictionary->IsSubtypeOf(e, entity)) match[t] = true;
    any = any || match[t];
  }
  if (!any) return;
  std::vector<bool> local;
  for (const auto& c : chunks) {
    local.assign(c->typeMap.size(), false);
    bool here = false;
    // Translates the flags to the chunk's own type numbers: typeMap {4, 1} with only type 1
    // matching gives {false, true}. The |= does not short-circuit, so every flag is filled in even
    // after a match.
    for (size_t t = 0; t < c->typeMap.size(); ++t) here |= (local[t] = match[c->typeMap[t]]);
    if (!here) continue;
    for (DXSdaiAppInstance& i : c->instances)
      if (local[DXSdaiInstanceLayout::Type(i)]) extent.AddMember(&i);
  }
}
