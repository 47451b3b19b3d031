// Value kinds and small types of the SDAI runtime.
#pragma once
#include <cstdint>

class DXSdaiAppInstance;
class DXSdaiAggrInstance;
class DXSdaiModel;
class DXSdaiEntityDefinition;

// SDAI booleans and logicals; a test compares with DXSdaiTRUE.
enum DXSdaiBoolean : int { DXSdaiFALSE = 0, DXSdaiTRUE = 1 };
enum DXSdaiLogical : int { DXSdaiLogicalFALSE = 0, DXSdaiLogicalTRUE = 1, DXSdaiLogicalUNKNOWN = 2 };

// What a parameter of an instance holds.
enum class DXSdaiValueKind : std::uint8_t {
  None,       // `$`, or an attribute the entity does not have, or a dangling reference
  Derived,    // `*`
  Integer,
  Real,
  String,
  Enumeration,  // .NAME. other than a boolean or logical
  Boolean,      // .T. / .F.
  Logical,      // .U. (and .T./.F. where the schema says LOGICAL)
  Binary,
  Instance,
  Aggregate,
  Typed,        // a typed parameter such as LENGTH_MEASURE(2.5): a select with its type name
};

using DXSdaiInstanceId = std::uint64_t;
