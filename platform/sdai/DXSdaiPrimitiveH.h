// DXSdaiPrimitiveH: a handle on one value of the model (an attribute, an aggregate member, a select).
#pragma once
#include <cstdint>
#include <string>

#include "DXSdaiString.h"
#include "DXSdaiTypes.h"
#include "KOVExport.h"

class DXSdaiSelectH;

// A small view: it stays valid as long as its model. Reading a value of another kind answers false
// and leaves the output untouched; nothing throws.
class KOV_EXPORT DXSdaiPrimitiveH {
 public:
  DXSdaiPrimitiveH() = default;

  DXSdaiValueKind Kind() const;
  bool IsSet() const;  // neither None nor Derived
  bool IsInstance() const;
  bool IsAggregate() const;
  bool IsSelect() const;  // a typed parameter
  bool IsInteger() const;
  bool IsReal() const;    // a real, or an integer (readable as a real)
  bool IsString() const;
  bool IsEnum() const;    // enumeration, boolean or logical

  DXSdaiAppInstance* GetInstance() const;           // null when not an instance
  DXSdaiAggrInstance* GetAggregate() const;         // null when not an aggregate
  // The members of an aggregate read in place, without the aggregate object that GetAggregate makes and keeps
  // for the life of the model: for the many small nested lists of tessellated geometry. -1 when not an aggregate.
  int GetMemberCount() const;
  // 1-based; a None value out of range or when this is no aggregate.
  DXSdaiPrimitiveH GetMemberValue(int index) const;
  // The numbers of an aggregate in one pass, typed members unwrapped and other members skipped: writes at most
  // capacity of them and answers how many numbers it holds (-1 when this is no aggregate). GetIntegers takes
  // integers only, GetReals integers too.
  int GetReals(double* out, int capacity) const;
  int GetIntegers(int* out, int capacity) const;
  // For a list of lists of numbers (points, normals, triangles): the first `width` numbers of each row, row after
  // row, into out (which holds rows * width values; a short row is padded with 0), read as GetReals and
  // GetIntegers read one row. Answers the number of rows (-1 when this is no aggregate) and the fewest and the
  // most numbers a row held (0 for a member that is no list).
  int GetRealRows(double* out, int width, int& fewest, int& most) const;
  int GetIntegerRows(int* out, int width, int& fewest, int& most) const;
  bool GetSelect(DXSdaiSelectH& out) const;
  bool GetInteger(std::int64_t& out) const;
  bool GetInteger(int& out) const;
  bool GetReal(double& out) const;                  // integers convert
  bool GetString(DXSdaiString& out) const;          // raw Part 21 text
  bool GetEnum(std::string& name) const;            // upper-case name without dots
  bool GetBoolean(DXSdaiBoolean& out) const;
  bool GetLogical(DXSdaiLogical& out) const;
  bool GetBinary(std::string& out) const;           // the hex digits as written
  // For a typed parameter, the value inside (otherwise the value itself).
  DXSdaiPrimitiveH CrossPrimitive() const;

  DXSdaiModel* GetModel() const { return _model; }

  // Implementation detail of the model: where the value lives.
  DXSdaiPrimitiveH(DXSdaiModel* model, std::uint64_t ref) : _model(model), _ref(ref) {}
  std::uint64_t Ref() const { return _ref; }

 private:
  DXSdaiModel* _model = nullptr;
  std::uint64_t _ref = 0;
};

// DXSdaiSelectH: a typed value (select) with the name of its defined type, e.g. "LENGTH_MEASURE".
class KOV_EXPORT DXSdaiSelectH {
 public:
  DXSdaiSelectH() = default;
  DXSdaiSelectH(std::string typeName, DXSdaiPrimitiveH value) : _typeName(std::move(typeName)), _value(value) {}
  // Empty for a select that holds an entity instance.
  const std::string& GetTypeName() const { return _typeName; }
  DXSdaiPrimitiveH GetValue() const { return _value; }
  DXSdaiAppInstance* GetInstance() const { return _value.GetInstance(); }
  bool GetString(DXSdaiString& out) const { return _value.GetString(out); }
  bool GetInteger(int& out) const { return _value.GetInteger(out); }
  bool GetReal(double& out) const { return _value.GetReal(out); }

 private:
  std::string _typeName;
  DXSdaiPrimitiveH _value;
};
