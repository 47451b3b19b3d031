// DXSdaiSupplementEntities: entities of our own for names the system reads that a schema lacks.
#pragma once
#include <cstdint>
#include <string_view>

#include "DXSdaiSchemaDictionary.h"
#include "KOVExport.h"

// A name the readers use, with the schemas that lack it. Names no schema defines carry our own definition;
// names a newer schema defines are read as the AP242 ed2 entity (`own` null), their supertypes resolved by
// name in the file's schema.
struct KOV_EXPORT DXSdaiSupplementEntity {
  const char* name;
  std::uint8_t schemas;            // bit (1 << DXSdaiSchemaId) for each schema the entry is added to
  const DXSdaiEntityInfo* own;     // attributeBegin into the supplement's attribute records
  const char* supertype;           // own definitions: the single supertype's name, or null
};

class KOV_EXPORT DXSdaiSupplementEntities {
 public:
  static int Count();
  // Rows sorted by name; `index` in [0, Count()).
  static const DXSdaiSupplementEntity& Entry(int index);
  static const DXSdaiAttributeInfo& Attribute(int attributeIndex);
  // Row of a name (case-insensitive), -1 when there is none.
  static int Find(std::string_view name);
  // Rows a schema receives, in row order: their count, the row at a position (-1 when none), the position
  // of a row (-1 when the schema does not receive it).
  static int CountFor(DXSdaiSchemaId schema);
  static int RowAt(DXSdaiSchemaId schema, int position);
  static int PositionOf(DXSdaiSchemaId schema, int row);
  static bool AppliesTo(int index, DXSdaiSchemaId schema) {
    return (Entry(index).schemas & (1u << static_cast<unsigned>(schema))) != 0;
  }
};
