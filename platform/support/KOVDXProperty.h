// KOVDXProperty: one property record (name, value, value type, value with unit, unit name).
#pragma once
#include <tuple>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

// Carries five texts describing one property and gives them an order and an equality. Both
// comparisons go through Key, so they look at the same fields in the same sequence.
class KOV_EXPORT KOVDXProperty {
 public:
  KOVDXProperty() = default;
  // Takes the texts by value and moves them in, so a caller passing temporaries avoids a copy. The
  // last two may be omitted and are then default-constructed.
  KOVDXProperty(KOVUnicodeString name, KOVUnicodeString value, KOVUnicodeString valueType,
                KOVUnicodeString valueWithUnit = {}, KOVUnicodeString unitName = {})
      : _name(std::move(name)),
        _value(std::move(value)),
        _valueType(std::move(valueType)),
        _valueWithUnit(std::move(valueWithUnit)),
        _unitName(std::move(unitName)) {}

  const KOVUnicodeString& GetName() const { return _name; }
  const KOVUnicodeString& GetValue() const { return _value; }
  const KOVUnicodeString& GetValueType() const { return _valueType; }
  const KOVUnicodeString& GetValueWithUnit() const { return _valueWithUnit; }
  const KOVUnicodeString& GetUnitName() const { return _unitName; }
  void SetName(const KOVUnicodeString& v) { _name = v; }
  void SetValue(const KOVUnicodeString& v) { _value = v; }
  void SetValueType(const KOVUnicodeString& v) { _valueType = v; }
  void SetValueWithUnit(const KOVUnicodeString& v) { _valueWithUnit = v; }
  void SetUnitName(const KOVUnicodeString& v) { _unitName = v; }

  // Ordered on all five texts in turn, so a set keeps two properties that share only their name.
  bool operator<(const KOVDXProperty& o) const { return Key() < o.Key(); }
  // Must stay on the same Key as operator<, or a sorted container and a direct comparison could
  // disagree about duplicates.
  bool operator==(const KOVDXProperty& o) const { return Key() == o.Key(); }

 private:
  using KeyType = std::tuple<const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString&,
                             const KOVUnicodeString&, const KOVUnicodeString&>;
  // Ties references, so comparing copies no text; the tuple must not outlive the object. The
  // sequence here sets the sort priority, name first.
  KeyType Key() const { return std::tie(_name, _value, _valueType, _valueWithUnit, _unitName); }
  KOVUnicodeString _name, _value, _valueType, _valueWithUnit, _unitName;
};
