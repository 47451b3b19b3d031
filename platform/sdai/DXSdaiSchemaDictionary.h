// The schema dictionary: constant tables of entities per schema, generated from the EXPRESS long forms.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "KOVExport.h"

// Schemas the dictionary holds. Extra entries of our own (names the system reads that a schema lacks)
// are merged into each lookup through the supplement table.
enum class DXSdaiSchemaId : std::uint8_t { AP203e1, AP203e2, AP214, AP242e1, AP242e2, Count };

// Base type of an explicit attribute, where readers need it.
enum class DXSdaiAttrType : std::uint8_t {
  Other, Integer, Real, Number, String, Boolean, Logical, Binary, Enumeration, Select, Entity, Aggregate
};

struct KOV_EXPORT DXSdaiAttributeInfo {
  const char* name;           // upper case
  DXSdaiAttrType type;
  const char* typeName;       // the named type (entity, select, enumeration or defined type); for an
                              // aggregate, its innermost element's named type; "" when none
  bool optional;
  bool derivedInSubtype;      // redeclared as derived by this entity or a supertype: written `*`
};

struct KOV_EXPORT DXSdaiEntityInfo {
  const char* name;           // upper case
  bool isAbstract;
  std::uint16_t supertypeBegin, supertypeCount;   // into the schema's supertype index table (use Supertype())
  std::uint32_t attributeBegin, attributeCount;   // all explicit attributes in Part 21 order, inherited first
  std::uint32_t ownAttributeBegin;                // k of the first own attribute: a complex partial's start
  std::uint32_t ancestorBegin;                    // into the schema's table of sorted supertype closures
  std::uint16_t ancestorCount;
};

// An enumeration type (or a type defined as one): its items, upper case, in declaration order.
struct KOV_EXPORT DXSdaiEnumerationInfo {
  const char* name;
  std::uint32_t itemBegin, itemCount;
};

class KOV_EXPORT DXSdaiSchemaDictionary {
 public:
  // Chosen from one FILE_SCHEMA entry: the published name before any "{" (long or short, with or without
  // "_MIM" or "_MIM_LF"), ignoring case; AP242's edition from the object identifier in braces (ed2 when
  // absent or unknown). Null when no schema matches.
  static const DXSdaiSchemaDictionary* ForFileSchema(std::string_view fileSchema);
  static const DXSdaiSchemaDictionary& Get(DXSdaiSchemaId id);   // Count or beyond answers AP242 ed2

  DXSdaiSchemaId Id() const { return _id; }
  const char* SchemaName() const;   // e.g. "CONFIG_CONTROL_DESIGN", "AUTOMOTIVE_DESIGN"

  int EntityCount() const;
  // Index of an entity by name (case-insensitive), -1 when unknown. Supplement entries have indices too.
  int FindEntity(std::string_view name) const;
  // An index out of range reads as an empty entity (name "", no attributes).
  const DXSdaiEntityInfo& Entity(int index) const;
  // Direct supertypes of an entity, in SUBTYPE OF order; -1 for k out of range.
  int SupertypeCount(int index) const;
  int Supertype(int index, int k) const;
  // True when `index` is `ancestor` or one of its subtypes (a binary search in a precomputed sorted set).
  bool IsSubtypeOf(int index, int ancestor) const;
  // k over all explicit attributes in Part 21 order; out of range reads as an empty record (name "").
  const DXSdaiAttributeInfo& Attribute(int entityIndex, int k) const;
  // Position of an attribute (case-insensitive) among the entity's explicit attributes, -1 when it has none.
  // "NAME_CO" names the NAME an entity inherits from CHARACTERIZED_OBJECT.
  int FindAttribute(int entityIndex, std::string_view attributeName) const;
  // True when the entity declares the attribute that an alias names ("NAME" of CHARACTERIZED_OBJECT): in a complex
  // instance whose other partials have an attribute of that name too, theirs is the one the plain name reads.
  bool IsAliasedAttribute(int entityIndex, std::string_view attributeName) const;

  // Items of an enumeration type (case-insensitive name), empty when unknown. A type the schema lacks is
  // looked up in the newest schema, where the supplement entities come from.
  std::span<const char* const> EnumerationItems(std::string_view typeName) const;
  // 0-based position of `item` (case-insensitive) in the enumeration type; -1 when either is unknown.
  int EnumerationOrdinal(std::string_view typeName, std::string_view item) const;

  constexpr explicit DXSdaiSchemaDictionary(DXSdaiSchemaId id) : _id(id) {}

 private:
  // The lookups behind FindEntity and FindAttribute, which keep their last answers.
  int FindEntityInTables(std::string_view name) const;
  int FindAttributeInTables(int entityIndex, std::string_view attributeName) const;
  int SupplementRowOf(int index) const;   // row behind a supplement index, -1 for the schema's own entities
  // Position in the entity's list of the attribute that `owner` declares under that name; -1 when not inherited.
  int DeclaredPosition(int entityIndex, int owner, std::string_view attributeName) const;

  DXSdaiSchemaId _id;
};
