// DXSdaiSupplementEntities: entities of our own for names the system reads that a schema lacks.
#pragma once
#include <cstdint>

#include "DXSdaiSchemaDictionary.h"

struct DXSdaiSupplementEntity {
  DXSdaiEntityInfo info;            // attributeBegin into the supplement's attribute records; no supertype index
  const char* supertypes[2];        // supertype names in SUBTYPE OF order, resolved in the file's schema
  std::uint8_t schemas;             // bit (1 << DXSdaiSchemaId) for each schema that lacks the name
};

class DXSdaiSupplementEntities {
 public:
  static int Count();
  static const DXSdaiSupplementEntity& Entry(int index);
  static const DXSdaiAttributeInfo& Attribute(int attributeIndex);
  static bool AppliesTo(int index, DXSdaiSchemaId schema) {
    return (Entry(index).schemas & (1u << static_cast<unsigned>(schema))) != 0;
  }
};
