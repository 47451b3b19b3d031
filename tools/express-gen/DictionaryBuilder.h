// DictionaryBuilder: turns a parsed schema into the dictionary's flat tables (sorted entities, Part 21 order).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ExpressSchema.h"

// One distinct attribute record; entities share records through index lists.
struct BuiltAttribute {
  std::string name;
  std::string type;       // enumerator of DXSdaiAttrType
  std::string typeName;   // named type, or the innermost named element type of an aggregate
  bool optional = false;
  bool derived = false;   // redeclared as derived: the entity writes `*`
  bool operator<(const BuiltAttribute& other) const;
};

struct BuiltEntity {
  std::string name;
  bool isAbstract = false;
  std::vector<std::uint32_t> supertypes;   // direct, in SUBTYPE OF order
  std::vector<std::uint32_t> ancestors;    // all supertypes, transitively, sorted, self excluded
  std::vector<std::uint32_t> attributes;   // records in Part 21 order, inherited first
  std::uint32_t ownAttributeBegin = 0;     // position of the first own attribute in `attributes`
};

// An enumeration type, or a type defined as one, with its items.
struct BuiltEnumeration {
  std::string name;
  std::vector<std::string> items;
};

struct BuiltDictionary {
  std::string schemaName;
  std::vector<BuiltEnumeration> enumerations;   // sorted by name
  std::vector<BuiltEntity> entities;       // sorted by name
  std::vector<BuiltAttribute> attributes;  // distinct records, in first-use order
};

class DictionaryBuilder {
 public:
  // Answers false with a message when a supertype or a redeclared attribute cannot be found.
  static bool Build(const ExpressSchema& schema, BuiltDictionary& out, std::string& error);
};
