// KOVStepXMLServices: property value assignments, typed and unit-bearing values, lists, and validation properties.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "KOVEnvironment.h"
#include "KOVStepNumberFormatting.h"
#include "KOVStepXMLServices.h"

namespace {
// Turns PropertyValue nodes of a STEP XML tree into KOVDXProperty records with a name, value text,
// value type and unit. ReadPropertyValueAssignments tries each value as a list, then as a value
// with a unit, then as a plain string; a list reads its items through the last two of these
// readers, and the unit reader hands unitless values to the typed reader. A reader that fails
// leaves the record unwritten, so the next one can be tried on it. Validation properties take a
// shorter path: they are gathered as pairs of name and value text, then keyed by number through
// the kinematic name table.
bool IsPropertyValue(const KOVStepXMLNode* node) {
  return node && KOVStepXMLServices::Equals(node->GetName(), "PropertyValue");
}

// A positive Compare result counts as a match here, so the test must stay "> 0" and not become "==
// 0".
bool IsBooleanWord(const KOVUnicodeString& text) {
  return text.Compare("true") > 0 || text.Compare("false") > 0;
}

bool IsDateTime(const KOVUnicodeString& text) { return KOVDXUnicodeString(text).ParseISO8601().has_value(); }

// The word must be given in small letters, because only the text is folded: 'I' (0x49) with the
// 0x20 bit set becomes 'i' (0x69).
bool IsCaseless(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if ((text[i] | 0x20) != word[i]) return false;
  return true;
}

// The whole text as a real in the general syntax (no "+", no blanks, no hexadecimal), inside the range of a double.
bool ParseReal(const KOVUnicodeString& text, double& value) {
  const std::string& s = text.str();
  if (s.empty() || s[0] == '+') return false;
  std::string_view word(s);
  // The sign is dropped only for the checks on the first characters; from_chars below still gets
  // the whole text and reads the minus itself. A lone "-" leaves the word empty and is refused.
  if (word[0] == '-') word.remove_prefix(1);
  if (IsCaseless(word, "inf") || IsCaseless(word, "infinity")) {
    value = s[0] == '-' ? -INFINITY : INFINITY;
    return true;
  }
  if (IsCaseless(word, "nan")) {
    value = NAN;
    return true;
  }
  // The parser below would also take "nan(...)" and hexadecimal digits after "0x".
  if (word.empty() || !(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.')) return false;
  if (word.size() > 1 && (word[1] == 'x' || word[1] == 'X')) return false;
  // A number beyond the range of a double, such as "1e400", comes back with an error code.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // The end must be reached too, or "12abc" would pass as 12.
  return ec == std::errc() && end == s.data() + s.size();
}

// Writes all five fields, so a caller that gives no unit clears the unit fields instead of leaving
// older content in them.
void SetRecord(KOVDXProperty& property, const KOVUnicodeString& name, const KOVUnicodeString& value,
               const KOVUnicodeString& valueType, const KOVUnicodeString& valueWithUnit = {},
               const KOVUnicodeString& unitName = {}) {
  property.SetName(name);
  property.SetValue(value);
  property.SetValueType(valueType);
  property.SetValueWithUnit(valueWithUnit);
  property.SetUnitName(unitName);
}

// A null node gives an empty list, which lets callers pass the result of GetFirstChild without
// testing it.
std::vector<KOVStepXMLNode*> Children(const KOVStepXMLNode* node, const char* tag) {
  std::vector<KOVStepXMLNode*> out;
  if (node) node->GetChildren(tag, out);
  return out;
}
}  // namespace

// Accepts a whole decimal number that fits 64 signed bits: "-12" passes, "12.0" stops at the point
// and fails, and "9223372036854775808" is one too large and fails.
bool KOVStepXMLServices::IsIntegerText(const KOVUnicodeString& text) {
  const std::string& s = text.str();
  if (s.empty() || s[0] == '+') return false;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

bool KOVStepXMLServices::IsRealText(const KOVUnicodeString& text) {
  double value = 0;
  return ParseReal(text, value);
}

// Fails only for a node that is not a PropertyValue, which makes it the last resort of the other
// readers. The value text is kept as it is; only the type word depends on the environment
// variables.
HRESULT KOVStepXMLServices::ReadStringPropertyValue(KOVStepXMLNode* node, KOVDXProperty& property) {
  if (!IsPropertyValue(node)) return E_INVALIDARG;
  const KOVUnicodeString value = node->GetAttribute("ValueComponent");
  KOVUnicodeString type = "string";
  if (KOVDXEnvironmentVariable::HasBeenSet("STEPPDM_InterpretStringValueType")) {
    // Integer is tested before real because "12" satisfies both. An integer too large for 64 bits
    // falls through and becomes "real".
    if (IsIntegerText(value))
      type = "integer";
    else if (IsRealText(value))
      type = "real";
    else if (!KOVDXEnvironmentVariable::HasBeenSet("STEPPDM_DateTimeAsString") && IsDateTime(value))
      type = "datetime";
    else if (IsBooleanWord(value))
      type = "boolean";
  }
  SetRecord(property, node->GetAttribute("Name"), value, type);
  return S_OK;
}

// Checks the text against the type the node declares. E_UNEXPECTED means the text does not fit
// that type, E_FAIL that the type is not one of the four handled; the property is untouched in
// both cases.
HRESULT KOVStepXMLServices::ReadTypedPropertyValue(KOVStepXMLNode* node, KOVDXProperty& property) {
  if (!IsPropertyValue(node)) return E_INVALIDARG;
  const KOVUnicodeString value = node->GetAttribute("ValueComponent");
  const KOVDXUnicodeString type(node->GetType());
  const char* valueType = nullptr;
  if (type == KOVUnicodeString("BooleanValue")) {
    if (value != KOVUnicodeString("true") && value != KOVUnicodeString("false")) return E_UNEXPECTED;
    valueType = "boolean";
  } else if (type == KOVUnicodeString("IntegerValue")) {
    if (!IsIntegerText(value)) return E_UNEXPECTED;
    valueType = "integer";
  } else if (type == KOVUnicodeString("RealValue")) {
    if (!IsRealText(value)) return E_UNEXPECTED;
    valueType = "real";
  } else if (type == KOVUnicodeString("StringValue")) {
    // A declared string can still end up as another type, since the string reader may interpret
    // its content.
    return ReadStringPropertyValue(node, property);
  } else {
    return E_FAIL;
  }
  SetRecord(property, node->GetAttribute("Name"), value, valueType);
  return S_OK;
}

// Handles three cases: no Unit child, a unit with a table row, whose number is converted, and
// other units, whose value text is kept.
HRESULT KOVStepXMLServices::ReadPropertyValueWithUnit(KOVStepXMLNode* node, KOVDXProperty& property) {
  if (!IsPropertyValue(node)) return E_INVALIDARG;
  KOVStepXMLNode* unit = node->GetFirstChild("Unit");
  if (!unit) return ReadTypedPropertyValue(node, property);
  const KOVUnicodeString prefix = unit->GetAttribute("Prefix");
  const KOVUnicodeString unitName = unit->GetAttribute("Name");
  KOVUnicodeString value = node->GetAttribute("ValueComponent");
  double number = 0;
  // With a unit present the text must be a number; otherwise the caller falls back to the string
  // reader.
  if (!ParseReal(value, number)) return E_FAIL;
  KOVUnicodeString valueType, valueWithUnit;
  if (const UnitRow* row = FindUnit(unitName)) {
    valueType = row->quantity;
    // For "milli" and "metre", 25 is multiplied by 0.001 and stored as 0.025 with the type
    // "length". The original prefix is not kept in the record, though the unit name is.
    value = RealToUnicodeString(row->convert(prefix, number), 3, 16);
  } else if (Equals(unitName, "integer representation")) {
    valueType = "integer";
  } else if (Equals(unitName, "real representation")) {
    valueType = "real";
  } else if (Equals(unitName, "boolean representation") || Equals(unitName, "logical representation")) {
    valueType = IsBooleanWord(value) ? "boolean" : "string";
  }
  // No type so far means the unit is unknown here, so prefix and name together serve as the type:
  // 5 with "kilo" and "foo" gives the type "kilofoo" and the text "5 kilofoo".
  if (valueType.IsNull()) {
    valueType = prefix + unitName;
    valueWithUnit = value + " " + valueType;
  }
  SetRecord(property, node->GetAttribute("Name"), value, valueType, valueWithUnit, unitName);
  return S_OK;
}

// Joins the items into one text: integers 1 and 2 give "1|||2" with the type "list_integer".
// E_FAIL for a missing Values child is how callers learn that the value is not a list.
HRESULT KOVStepXMLServices::ReadListPropertyValue(KOVStepXMLNode* node, KOVDXProperty& property) {
  if (!IsPropertyValue(node)) return E_INVALIDARG;
  KOVStepXMLNode* values = node->GetFirstChild("Values");
  if (!values) return E_FAIL;
  const KOVUnicodeString& separator = GetListSeparator();
  KOVUnicodeString listType, unitName, joined, joinedWithUnit;
  for (KOVStepXMLNode* item : Children(values, "PropertyValue")) {
    KOVDXProperty record;
    // An item whose text does not fit its declared type or unit is read again as a string rather
    // than dropped at once.
    if (FAILED(ReadPropertyValueWithUnit(item, record)) && FAILED(ReadStringPropertyValue(item, record))) continue;
    const bool sameType = listType.IsNull() || Equals(listType, record.GetValueType());
    const bool sameUnit = unitName.IsNull() || Equals(unitName, record.GetUnitName());
    if (!sameType || !sameUnit) continue;
    // The first readable item fixes the type and unit of the list; later items that differ are
    // left out, so the result can be shorter than the input.
    if (listType.IsNull()) {
      listType = record.GetValueType();
      unitName = record.GetUnitName();
    }
    if (!joined.IsNull()) joined += separator;
    joined += record.GetValue();
    // Items without a text with unit add nothing here, so a list of plain integers keeps this
    // field empty.
    if (!joinedWithUnit.IsNull()) joinedWithUnit += separator;
    joinedWithUnit += record.GetValueWithUnit();
  }
  if (listType.IsNull()) return E_FAIL;
  SetRecord(property, node->GetAttribute("Name"), joined, "list_" + listType, joinedWithUnit, unitName);
  return S_OK;
}

// Fills one group per assignment Id. The groups are cleared before the node is checked, so old
// content is gone even on E_INVALIDARG, and E_FAIL means that no named value was read.
HRESULT KOVStepXMLServices::ReadPropertyValueAssignments(KOVStepXMLNode* node, const KOVUnicodeString& filter,
                                                         KOVStepXMLPropertyGroups& groups) {
  groups.clear();
  if (!node) return E_INVALIDARG;
  for (KOVStepXMLNode* assignment : Children(node, "PropertyValueAssignment")) {
    std::set<KOVDXProperty> records;
    for (KOVStepXMLNode* value : Children(assignment->GetFirstChild("AssignedPropertyValues"), "PropertyValue")) {
      if (!filter.IsNull()) {
        KOVStepXMLNode* definition = value->GetFirstChild("PropertyDefinition");
        // The type comes from the definition node when there is one, and from the attribute on the
        // value otherwise.
        const KOVUnicodeString type = definition ? definition->GetAttribute("PropertyType")
                                                 : value->GetAttribute("PropertyDefinitionString");
        if (!Equals(type, filter)) continue;
      }
      KOVDXProperty record;
      // The order matters: the string reader accepts any PropertyValue, so placed earlier it would
      // hide lists and units.
      if (FAILED(ReadListPropertyValue(value, record)) && FAILED(ReadPropertyValueWithUnit(value, record)) &&
          FAILED(ReadStringPropertyValue(value, record)))
        continue;
      if (!record.GetName().IsNull()) records.insert(std::move(record));
    }
    // Assignments with the same Id share a group. The key is created only for a non-empty set,
    // which the return value below relies on.
    if (!records.empty()) groups[KOVDXUnicodeString(assignment->GetAttribute("Id"))].merge(records);
  }
  return groups.empty() ? E_FAIL : S_OK;
}

// Collects the nodes of all assignments in one vector that is not cleared first. Finding none is
// still S_OK.
HRESULT KOVStepXMLServices::ReadPropertyValueNodes(KOVStepXMLNode* node, std::vector<KOVStepXMLNode*>& values) {
  if (!node) return E_FAIL;
  for (KOVStepXMLNode* assignment : Children(node, "PropertyValueAssignment"))
    if (KOVStepXMLNode* assigned = assignment->GetFirstChild("AssignedPropertyValues"))
      assigned->GetChildren("PropertyValue", values);
  return S_OK;
}

// Maps value names to value texts for one property type. When a name occurs twice the later value
// wins, and entries already in the map stay unless overwritten.
HRESULT KOVStepXMLServices::ReadPropertyDefinitions(KOVStepXMLNode* node, const KOVUnicodeString& propertyType,
                                                    std::map<KOVUnicodeString, KOVUnicodeString>& definitions) {
  if (!node) return E_FAIL;
  std::vector<KOVStepXMLNode*> values;
  ReadPropertyValueNodes(node, values);
  for (KOVStepXMLNode* value : values) {
    KOVStepXMLNode* definition = value->GetFirstChild("PropertyDefinition");
    if (definition && Equals(definition->GetAttribute("PropertyType"), propertyType))
      definitions[value->GetAttribute("Name")] = value->GetAttribute("ValueComponent");
  }
  return S_OK;
}

HRESULT KOVStepXMLServices::ReadValidationProperties(KOVStepXMLNode* node, std::map<int, KOVUnicodeString>& numbers) {
  if (!node) return E_INVALIDARG;
  std::map<KOVUnicodeString, KOVUnicodeString> definitions;
  ReadPropertyDefinitions(node, "kinematics validation property", definitions);
  // Going through the known names ignores other definitions. A value "2" named "number of
  // kinematic mechanisms" becomes numbers[33] = "2"; names that are absent add no entry.
  for (const auto& [key, name] : GetKinematicValidationPropertyNames()) {
    auto it = definitions.find(name);
    if (it != definitions.end()) numbers[key] = it->second;
  }
  return S_OK;
}
