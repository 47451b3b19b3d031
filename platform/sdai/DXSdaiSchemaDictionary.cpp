// DXSdaiSchemaDictionary: lookups over the generated schema tables and the supplement entities.
#include "DXSdaiSchemaDictionary.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "DXSdaiNameCompare.h"
#include "DXSdaiSchemaTable.h"
#include "DXSdaiSupplementEntities.h"

namespace {

// Answers questions about the entities, attributes and enumerations of a STEP schema from fixed
// tables, addressing entities by index. Indexes below the generated table's entity count name
// generated entities; those after it name the supplement entries for that schema. A supplement
// entry either carries its own description or borrows one by name from the AP242e2 dictionary. A
// caller picks a dictionary with ForFileSchema or Get, turns names into indexes with FindEntity
// and FindAttribute, and passes those indexes to the other methods of the same dictionary. The
// lookup caches are per thread; everything else is constant.
constexpr DXSdaiSchemaDictionary kDictionaries[] = {
    DXSdaiSchemaDictionary(DXSdaiSchemaId::AP203e1), DXSdaiSchemaDictionary(DXSdaiSchemaId::AP203e2),
    DXSdaiSchemaDictionary(DXSdaiSchemaId::AP214),   DXSdaiSchemaDictionary(DXSdaiSchemaId::AP242e1),
    DXSdaiSchemaDictionary(DXSdaiSchemaId::AP242e2)};

// Hosts ask for kinds and attributes by name again and again (per node, per face): the last answers for a
// name are kept per thread, in a small table indexed by the name's hash. The tables are fixed, so an answer
// never goes stale.
struct CachedLookup {
  // FindEntity itself uses -1 as the entity part of its key, so it is the schema of -1 that keeps
  // an untouched slot from matching.
  int schema = -1;
  int entity = -1;
  std::string name;
  // A miss is kept as well: a stored -1 saves repeating the search for a name the schema lacks.
  int answer = -1;
};
// Must stay a power of two, because LookupSlot masks the hash with this value less one.
constexpr size_t kCachedLookups = 1024;
thread_local CachedLookup tEntityLookups[kCachedLookups];
thread_local CachedLookup tAttributeLookups[kCachedLookups];

// Gives the one slot a key may occupy; keys that share it simply overwrite each other. The caller
// must check with Holds before using the answer.
CachedLookup& LookupSlot(CachedLookup* table, int schema, int entity, std::string_view name) {
  std::uint32_t h = 2166136261u ^ static_cast<std::uint32_t>(schema * 31 + entity);
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // Folds the high bits into the low ones, since the mask keeps only the low ten.
  return table[(h ^ (h >> 15)) & (kCachedLookups - 1)];
}

// Compares the exact spelling, so two spellings of one name are separate keys even where the
// tables treat them as equal.
bool Holds(const CachedLookup& slot, int schema, int entity, std::string_view name) {
  return slot.schema == schema && slot.entity == entity && slot.name == name;
}

// Answered for an index or position out of range, so that a bad index reads as an empty entity.
constexpr DXSdaiEntityInfo kNoEntity = {"", false, 0, 0, 0, 0, 0, 0, 0};
constexpr DXSdaiAttributeInfo kNoAttribute = {"", DXSdaiAttrType::Other, "", false, false};

// The default takes AP242e2 and any unlisted id, in line with the fallback in Get.
const DXSdaiSchemaTable& TableOf(DXSdaiSchemaId id) {
  switch (id) {
    case DXSdaiSchemaId::AP203e1: return kDXSdaiSchemaTableAP203e1;
    case DXSdaiSchemaId::AP203e2: return kDXSdaiSchemaTableAP203e2;
    case DXSdaiSchemaId::AP214: return kDXSdaiSchemaTableAP214;
    case DXSdaiSchemaId::AP242e1: return kDXSdaiSchemaTableAP242e1;
    default: return kDXSdaiSchemaTableAP242e2;
  }
}

// The result is a view into the caller's text. The casts matter because std::isspace is undefined
// for negative char values.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The numbers of an object identifier such as "{ 1 0 10303 442 1 1 4 }", in order.
std::vector<std::string_view> IdentifierArcs(std::string_view identifier) {
  // The example above gives seven views into the identifier: 1, 0, 10303, 442, 1, 1, 4. Reading
  // ends at the first closing brace, and an unclosed identifier is read to its end.
  std::vector<std::string_view> arcs;
  size_t i = 0;
  while (i < identifier.size()) {
    while (i < identifier.size() && (std::isspace(static_cast<unsigned char>(identifier[i])) || identifier[i] == '{'))
      ++i;
    size_t start = i;
    while (i < identifier.size() && !std::isspace(static_cast<unsigned char>(identifier[i])) && identifier[i] != '}')
      ++i;
    if (i > start) arcs.push_back(identifier.substr(start, i - start));
    if (i < identifier.size() && identifier[i] == '}') break;
  }
  return arcs;
}

// The published schema names of the application protocols the dictionary holds. Each base name is also
// accepted with "_MIM" or "_MIM_LF" after it (exporters write all three); AP242's table comes from the
// object identifier (see AP242Table). Kept in step with the README's list.
constexpr struct {
  std::string_view name;
  DXSdaiSchemaId id;
} kSchemaNames[] = {
    {"CONFIG_CONTROL_DESIGN", DXSdaiSchemaId::AP203e1},
    {"AP203_CONFIGURATION_CONTROLLED_3D_DESIGN_OF_MECHANICAL_PARTS_AND_ASSEMBLIES", DXSdaiSchemaId::AP203e2},
    {"CONFIGURATION_CONTROL_3D_DESIGN_ED2", DXSdaiSchemaId::AP203e2},
    {"AUTOMOTIVE_DESIGN", DXSdaiSchemaId::AP214},
    {"AUTOMOTIVE_DESIGN_CC1", DXSdaiSchemaId::AP214},
    {"AUTOMOTIVE_DESIGN_CC2", DXSdaiSchemaId::AP214},
    {"AUTOMOTIVE_DESIGN_CC6", DXSdaiSchemaId::AP214},
    {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING", DXSdaiSchemaId::AP242e2},
};

// A prefix alone is not enough: AUTOMOTIVE_DESIGN_CC1 leaves "_CC1" after AUTOMOTIVE_DESIGN and is
// refused there, which is why it needs a row of its own.
bool NameMatches(std::string_view written, std::string_view base) {
  if (written.size() < base.size() || !DXSdaiEqualsIgnoringCase(written.substr(0, base.size()), base)) return false;
  const std::string_view suffix = written.substr(base.size());
  return suffix.empty() || DXSdaiEqualsIgnoringCase(suffix, "_MIM") || DXSdaiEqualsIgnoringCase(suffix, "_MIM_LF");
}

// AP242's table from the version arc after 10303 442: edition 1 writes 1; editions 2 (2 or 3), 3 (4) and 4
// (5 to 7) are read with the edition 2 table, as is a name without a known identifier.
DXSdaiSchemaId AP242Table(const std::vector<std::string_view>& arcs) {
  // Written as k + 2 < size because size() - 2 would wrap round for a list of fewer than two arcs.
  // For { 1 0 10303 442 1 1 4 } the match is at k = 2 and arcs[4] is "1", so edition 1 is chosen.
  for (size_t k = 0; k + 2 < arcs.size(); ++k) {
    if (arcs[k] == "10303" && arcs[k + 1] == "442")
      return arcs[k + 2] == "1" ? DXSdaiSchemaId::AP242e1 : DXSdaiSchemaId::AP242e2;
  }
  return DXSdaiSchemaId::AP242e2;
}

}  // namespace

// Null means the schema name is not recognised. Otherwise the pointer is to a static dictionary,
// which the caller must not delete.
const DXSdaiSchemaDictionary* DXSdaiSchemaDictionary::ForFileSchema(std::string_view fileSchema) {
  const size_t brace = fileSchema.find('{');
  const std::string_view name = Trim(fileSchema.substr(0, brace));
  // Without a brace, substr(npos) would throw, so an empty identifier is used instead and
  // AP242Table falls back to edition 2.
  const std::string_view identifier = brace == std::string_view::npos ? std::string_view() : fileSchema.substr(brace);
  for (const auto& entry : kSchemaNames) {
    if (!NameMatches(name, entry.name)) continue;
    // Only the AP242 row consults the identifier; for the other schemas the name alone decides.
    return &Get(entry.id == DXSdaiSchemaId::AP242e2 ? AP242Table(IdentifierArcs(identifier)) : entry.id);
  }
  return nullptr;
}

const DXSdaiSchemaDictionary& DXSdaiSchemaDictionary::Get(DXSdaiSchemaId id) {
  const auto index = static_cast<size_t>(id);
  // The id's numeric value is the array index, so kDictionaries must follow the order of the
  // enumeration. An id beyond the array reads as the last dictionary.
  return index < std::size(kDictionaries) ? kDictionaries[index] : kDictionaries[std::size(kDictionaries) - 1];
}

const char* DXSdaiSchemaDictionary::SchemaName() const { return TableOf(_id).schemaName; }

namespace {

// Supplements read the entities they borrow from the newest schema.
const DXSdaiSchemaDictionary& Donor() { return DXSdaiSchemaDictionary::Get(DXSdaiSchemaId::AP242e2); }

}  // namespace

// Turns an entity index into a row of the supplement table, or -1 for a generated or negative
// index. With 900 generated entities, index 902 is position 2 among this schema's supplements, and
// RowAt maps that position to the row.
int DXSdaiSchemaDictionary::SupplementRowOf(int index) const {
  const auto tableCount = static_cast<int>(TableOf(_id).entityCount);
  return index < tableCount ? -1 : DXSdaiSupplementEntities::RowAt(_id, index - tableCount);
}

int DXSdaiSchemaDictionary::EntityCount() const {
  return static_cast<int>(TableOf(_id).entityCount) + DXSdaiSupplementEntities::CountFor(_id);
}

// Returns -1 for an unknown name. The slot is written only after the search, which does not itself
// touch the entity cache.
int DXSdaiSchemaDictionary::FindEntity(std::string_view name) const {
  const int schema = static_cast<int>(_id);
  CachedLookup& slot = LookupSlot(tEntityLookups, schema, -1, name);
  if (Holds(slot, schema, -1, name)) return slot.answer;
  const int answer = FindEntityInTables(name);
  slot.schema = schema;
  slot.entity = -1;
  slot.name.assign(name);
  slot.answer = answer;
  return answer;
}

int DXSdaiSchemaDictionary::FindEntityInTables(std::string_view name) const {
  const DXSdaiSchemaTable& table = TableOf(_id);
  const DXSdaiEntityInfo* begin = table.entities;
  const DXSdaiEntityInfo* end = table.entities + table.entityCount;
  // The binary search needs the generated entities sorted by DXSdaiCompareName. The key is the
  // first argument, so "entity comes before key" is written as a result above zero.
  const DXSdaiEntityInfo* found = std::lower_bound(begin, end, name, [](const DXSdaiEntityInfo& entity, std::string_view key) {
    return DXSdaiCompareName(key, entity.name) > 0;
  });
  if (found != end && DXSdaiCompareName(name, found->name) == 0) return static_cast<int>(found - begin);
  // Supplements are tried second, so a generated entity wins over a supplement of the same name.
  const int position = DXSdaiSupplementEntities::PositionOf(_id, DXSdaiSupplementEntities::Find(name));
  return position < 0 ? -1 : static_cast<int>(table.entityCount) + position;
}

const DXSdaiEntityInfo& DXSdaiSchemaDictionary::Entity(int index) const {
  const DXSdaiSchemaTable& table = TableOf(_id);
  if (index >= 0 && static_cast<std::uint32_t>(index) < table.entityCount) return table.entities[index];
  const int row = SupplementRowOf(index);
  if (row < 0) return kNoEntity;
  const DXSdaiSupplementEntity& entry = DXSdaiSupplementEntities::Entry(row);
  if (entry.own) return *entry.own;
  // The borrowed record keeps the donor's offsets, which index the donor's tables and not this
  // schema's; Supertype and Attribute therefore go through the donor too. A name the donor lacks
  // gives -1 and so kNoEntity.
  return Donor().Entity(Donor().FindEntity(entry.name));
}

int DXSdaiSchemaDictionary::SupertypeCount(int index) const {
  const int row = SupplementRowOf(index);
  if (row < 0) return Entity(index).supertypeCount;
  const DXSdaiSupplementEntity& entry = DXSdaiSupplementEntities::Entry(row);
  // An entry with its own description names at most one supertype.
  if (entry.own) return entry.supertype ? 1 : 0;
  return Donor().SupertypeCount(Donor().FindEntity(entry.name));
}

int DXSdaiSchemaDictionary::Supertype(int index, int k) const {
  const DXSdaiSchemaTable& table = TableOf(_id);
  // A negative index has no supertypes and leaves here, so the unsigned comparison below does not
  // see one.
  if (k < 0 || k >= SupertypeCount(index)) return -1;
  if (static_cast<std::uint32_t>(index) < table.entityCount) {
    return table.supertypes[table.entities[index].supertypeBegin + k];
  }
  // Supplement supertypes are named; the file's schema (or another supplement) holds them.
  const DXSdaiSupplementEntity& entry = DXSdaiSupplementEntities::Entry(SupplementRowOf(index));
  if (entry.own) return FindEntity(entry.supertype);
  const int donorIndex = Donor().FindEntity(entry.name);
  // A donor index means nothing in this schema, so the supertype is carried over by name. The
  // result is -1 if this schema does not know that name.
  return FindEntity(Donor().Entity(Donor().Supertype(donorIndex, k)).name);
}

// An entity counts as a subtype of itself; an index out of range on either side gives false.
bool DXSdaiSchemaDictionary::IsSubtypeOf(int index, int ancestor) const {
  const DXSdaiSchemaTable& table = TableOf(_id);
  const int count = EntityCount();
  if (index < 0 || ancestor < 0 || index >= count || ancestor >= count) return false;
  if (index == ancestor) return true;
  if (static_cast<std::uint32_t>(index) < table.entityCount) {
    // Generated entities never derive from supplement entries.
    if (static_cast<std::uint32_t>(ancestor) >= table.entityCount) return false;
    const DXSdaiEntityInfo& entity = table.entities[index];
    const std::uint16_t* first = table.ancestors + entity.ancestorBegin;
    const std::uint16_t* last = first + entity.ancestorCount;
    // The list must be ascending and hold indirect ancestors too, since nothing walks further up
    // from here.
    return std::binary_search(first, last, static_cast<std::uint16_t>(ancestor));
  }
  // A supplement has no ancestor list, so its supertypes are climbed one by one until a generated
  // entity answers from its list.
  const int supertypes = SupertypeCount(index);
  for (int k = 0; k < supertypes; ++k) {
    const int supertype = Supertype(index, k);
    if (supertype >= 0 && IsSubtypeOf(supertype, ancestor)) return true;
  }
  return false;
}

const DXSdaiAttributeInfo& DXSdaiSchemaDictionary::Attribute(int entityIndex, int k) const {
  const DXSdaiSchemaTable& table = TableOf(_id);
  const DXSdaiEntityInfo& entity = Entity(entityIndex);
  // An unknown entity has no attributes, so this check also turns away bad entity indexes before
  // the tables are read.
  if (k < 0 || static_cast<std::uint32_t>(k) >= entity.attributeCount) return kNoAttribute;
  if (static_cast<std::uint32_t>(entityIndex) < table.entityCount) {
    // Two steps: attributeOrder lists the entity's attributes, inherited ones included, as rows of
    // the attribute table. With attributeBegin 40 and k 2, entry 42 of the order gives the row.
    return table.attributes[table.attributeOrder[entity.attributeBegin + k]];
  }
  const DXSdaiSupplementEntity& entry = DXSdaiSupplementEntities::Entry(SupplementRowOf(entityIndex));
  if (entry.own) return DXSdaiSupplementEntities::Attribute(static_cast<int>(entity.attributeBegin) + k);
  return Donor().Attribute(Donor().FindEntity(entry.name), k);
}

namespace {

// Names the readers use for an inherited attribute that the schemas call otherwise: the alias stands for
// `name` as `owner` declares it, wherever the entity inherits it from there.
constexpr struct {
  // Must view a whole string literal, as must name below: the lookups pass data() on without a
  // length and rely on the terminating null.
  std::string_view alias;
  const char* owner;
  std::string_view name;
} kAttributeAliases[] = {
    {"NAME_CO", "CHARACTERIZED_OBJECT", "NAME"},
};

}  // namespace

// Returns the attribute's position in the entity's full list, or -1. The search may call
// FindEntity, but that writes to the other cache, so the slot held here stays as it was.
int DXSdaiSchemaDictionary::FindAttribute(int entityIndex, std::string_view attributeName) const {
  const int schema = static_cast<int>(_id);
  CachedLookup& slot = LookupSlot(tAttributeLookups, schema, entityIndex, attributeName);
  if (Holds(slot, schema, entityIndex, attributeName)) return slot.answer;
  const int answer = FindAttributeInTables(entityIndex, attributeName);
  slot.schema = schema;
  slot.entity = entityIndex;
  slot.name.assign(attributeName);
  slot.answer = answer;
  return answer;
}

// Tests the schema's own name on the owner itself, not on its subtypes: true for NAME on
// CHARACTERIZED_OBJECT, false for NAME on an entity derived from it.
bool DXSdaiSchemaDictionary::IsAliasedAttribute(int entityIndex, std::string_view attributeName) const {
  for (const auto& alias : kAttributeAliases)
    if (DXSdaiCompareName(attributeName, alias.name.data()) == 0 && entityIndex == FindEntity(alias.owner)) return true;
  return false;
}

int DXSdaiSchemaDictionary::FindAttributeInTables(int entityIndex, std::string_view attributeName) const {
  const int count = static_cast<int>(Entity(entityIndex).attributeCount);
  for (int k = 0; k < count; ++k) {
    // The first match wins, so when two supertypes both declare NAME only the earlier is found by
    // that name; the alias below reaches the one its owner declares.
    if (DXSdaiCompareName(attributeName, Attribute(entityIndex, k).name) == 0) return k;
  }
  for (const auto& alias : kAttributeAliases) {
    if (attributeName.size() == alias.alias.size() && DXSdaiCompareName(attributeName, alias.alias.data()) == 0) {
      return DeclaredPosition(entityIndex, FindEntity(alias.owner), alias.name);
    }
  }
  return -1;
}

// Finds where an attribute declared by owner falls in the list of entityIndex, or -1 if owner is
// unknown, is no ancestor or does not declare it.
int DXSdaiSchemaDictionary::DeclaredPosition(int entityIndex, int owner, std::string_view attributeName) const {
  if (owner < 0 || !IsSubtypeOf(entityIndex, owner)) return -1;
  // Replays the Part 21 order: supertypes depth-first, each once, each followed by its own attributes.
  const auto ownMatch = [&](int entity, int position) {
    const DXSdaiEntityInfo& info = Entity(entity);
    for (int k = static_cast<int>(info.ownAttributeBegin); k < static_cast<int>(info.attributeCount); ++k) {
      if (DXSdaiCompareName(attributeName, Attribute(entity, k).name) == 0) {
        // The own attributes end an entity's list, and position is where they start in the list of
        // entityIndex. With ownAttributeBegin 3, a match at k = 4 and position 7, the answer is 8.
        return position + k - static_cast<int>(info.ownAttributeBegin);
      }
    }
    return -1;
  };
  if (entityIndex == owner) return ownMatch(owner, static_cast<int>(Entity(owner).ownAttributeBegin));
  // Shared by the whole walk: a supertype reached by two paths contributes its attributes once,
  // and counting it again would shift every later position.
  std::vector<int> seen;
  int position = 0;
  const auto visit = [&](const auto& self, int current) -> int {
    for (int k = 0; k < SupertypeCount(current); ++k) {
      const int supertype = Supertype(current, k);
      if (supertype < 0 || std::find(seen.begin(), seen.end(), supertype) != seen.end()) continue;
      seen.push_back(supertype);
      // Goes up first, because a supertype's inherited attributes precede its own; the call also
      // advances position past them.
      const int found = self(self, supertype);
      if (found >= 0) return found;
      if (supertype == owner) return ownMatch(owner, position);
      const DXSdaiEntityInfo& info = Entity(supertype);
      // Steps over this supertype's own attributes. If A with two of them comes before the owner
      // B, position is 2 at B, and B's first attribute is at 2.
      position += static_cast<int>(info.attributeCount - info.ownAttributeBegin);
    }
    return -1;
  };
  return visit(visit, entityIndex);
}

// The span views static tables. It is empty for a type that neither this schema nor the donor
// knows.
std::span<const char* const> DXSdaiSchemaDictionary::EnumerationItems(std::string_view typeName) const {
  const DXSdaiSchemaTable& table = TableOf(_id);
  const DXSdaiEnumerationInfo* begin = table.enumerations;
  const DXSdaiEnumerationInfo* end = table.enumerations + table.enumerationCount;
  const DXSdaiEnumerationInfo* found = std::lower_bound(
      begin, end, typeName,
      [](const DXSdaiEnumerationInfo& enumeration, std::string_view key) { return DXSdaiCompareName(key, enumeration.name) > 0; });
  if (found != end && DXSdaiCompareName(typeName, found->name) == 0) {
    return {table.enumerationItems + found->itemBegin, found->itemCount};
  }
  // The donor is AP242e2 itself, so without this test an unknown type would recurse without end.
  if (_id != DXSdaiSchemaId::AP242e2) return Donor().EnumerationItems(typeName);
  return {};
}

// Counts from 0 in the table's item order; -1 stands for an unknown type as well as an unknown
// item.
int DXSdaiSchemaDictionary::EnumerationOrdinal(std::string_view typeName, std::string_view item) const {
  const std::span<const char* const> items = EnumerationItems(typeName);
  for (size_t k = 0; k < items.size(); ++k) {
    if (DXSdaiCompareName(item, items[k]) == 0) return static_cast<int>(k);
  }
  return -1;
}
