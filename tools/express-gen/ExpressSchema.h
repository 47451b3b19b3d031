// ExpressSchema: what the parser keeps of an EXPRESS schema (types, entities and their explicit attributes).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

// A type as written: simple, named, aggregate of an element type, select or enumeration.
struct ExpressTypeExpr {
  enum class Kind { Integer, Real, Number, String, Boolean, Logical, Binary, Generic, Named, Aggregate, Select,
                    Enumeration };
  Kind kind = Kind::Generic;
  std::string name;                          // Named: the referenced name (upper case)
  std::unique_ptr<ExpressTypeExpr> element;  // Aggregate: the element type
  std::vector<std::string> items;            // Enumeration: its items in declaration order (upper case)
};

// One explicit attribute, or a redeclaration `SELF\entity.attribute` of an inherited one.
struct ExpressAttribute {
  std::string name;
  std::string redeclaredFrom;   // entity named after SELF\ when this redeclares an inherited attribute
  bool optional = false;
  std::shared_ptr<const ExpressTypeExpr> type;
  int line = 0;
};

struct ExpressEntity {
  std::string name;
  bool isAbstract = false;
  std::vector<std::string> supertypes;            // SUBTYPE OF, in order
  std::vector<ExpressAttribute> explicitAttributes;  // in declaration order, redeclarations included
  std::vector<ExpressAttribute> derivedRedeclarations;  // DERIVE SELF\entity.attribute entries
  int line = 0;
};

struct ExpressSchema {
  std::string name;   // upper case
  std::map<std::string, std::unique_ptr<ExpressTypeExpr>> types;   // TYPE name = underlying type
  std::map<std::string, ExpressEntity> entities;
};
