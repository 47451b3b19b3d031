// DXSdaiSchemaTable: layout of one generated schema table (entities sorted by name, shared index lists).
#pragma once
#include <cstdint>

#include "DXSdaiSchemaDictionary.h"
#include "KOVExport.h"

struct KOV_EXPORT DXSdaiSchemaTable {
  const char* schemaName;
  const DXSdaiEntityInfo* entities;    // sorted by name
  std::uint32_t entityCount;
  const DXSdaiAttributeInfo* attributes;   // distinct records shared by entities
  const std::uint32_t* attributeOrder;     // per entity, its records in Part 21 order
  const std::uint16_t* supertypes;         // per entity, its direct supertypes in SUBTYPE OF order
  const std::uint16_t* ancestors;          // per entity, all its supertypes, sorted
  const DXSdaiEnumerationInfo* enumerations;   // sorted by name
  std::uint32_t enumerationCount;
  const char* const* enumerationItems;         // per enumeration, its items in declaration order
};

extern KOV_EXPORT const DXSdaiSchemaTable kDXSdaiSchemaTableAP203e1;
extern KOV_EXPORT const DXSdaiSchemaTable kDXSdaiSchemaTableAP203e2;
extern KOV_EXPORT const DXSdaiSchemaTable kDXSdaiSchemaTableAP214;
extern KOV_EXPORT const DXSdaiSchemaTable kDXSdaiSchemaTableAP242e1;
extern KOV_EXPORT const DXSdaiSchemaTable kDXSdaiSchemaTableAP242e2;
