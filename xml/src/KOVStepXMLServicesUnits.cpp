// KOVStepXMLServices: the SI prefix and unit tables, prefix arithmetic, unit conversions and the name tables.
#include <unordered_map>

#include "KOVStepXMLServices.h"

namespace {
// Holds the fixed tables for units and property names, and the arithmetic that brings a number to
// its base unit. A unit name leads through FindUnit to a row with a quantity word and a converter;
// the converter asks GetPrefixFactor for the ratio between two prefixes and raises it to the power
// the quantity needs. ReadUnitPrefix works apart from this: it finds the prefix that a
// representation or, failing that, the exchange context declares. The tables given to callers are
// constant function-local statics, so all of them share one copy.
struct Prefix {
  const char* name;
  // Size of the prefix relative to the plain unit. It must not be 0, which GetPrefixFactor uses to
  // mean "not found yet".
  double factor;
  double inverse;
};

// The inverse column is the double quotient 1 / factor, which is not always the exact power of ten.
const Prefix kPrefixes[] = {
    {"atto", 1e-18, 1.0 / 1e-18}, {"femto", 1e-15, 1.0 / 1e-15}, {"pico", 1e-12, 1.0 / 1e-12},
    {"nano", 1e-9, 1.0 / 1e-9},   {"micro", 1e-6, 1.0 / 1e-6},   {"milli", 1e-3, 1.0 / 1e-3},
    {"centi", 0.01, 1.0 / 0.01},  {"inch", 0.0254, 1.0 / 0.0254}, {"deci", 0.1, 1.0 / 0.1},
    {"SI system", 1, 1},          {"deca", 10, 1.0 / 10},        {"hecto", 100, 1.0 / 100},
    {"kilo", 1000, 1.0 / 1000},   {"mega", 1e6, 1.0 / 1e6},      {"giga", 1e9, 1.0 / 1e9},
    {"tera", 1e12, 1.0 / 1e12},   {"peta", 1e15, 1.0 / 1e15},    {"exa", 1e18, 1.0 / 1e18},
};

using Services = KOVStepXMLServices;

// Maps a unit name to the word stored as the value type and to its converter. Being a static
// inside a function, the table is ready on first use, whatever the order in which other globals
// are initialized.
const std::unordered_map<std::string, Services::UnitRow>& UnitTable() {
  static const std::unordered_map<std::string, Services::UnitRow> table = {
      {"metre", {"length", Services::ConvertLinear}},
      {"gram", {"mass", Services::ConvertMass}},
      {"second", {"time", Services::ConvertLinear}},
      {"ampere", {"courant", Services::ConvertLinear}},
      {"kelvin", {"temprtre", Services::ConvertLinear}},
      {"mole", {"mole", Services::ConvertLinear}},
      {"candela", {"lumen", Services::ConvertLinear}},
      {"cubic metre", {"volume", Services::ConvertVolume}},
      {"square metre", {"area", Services::ConvertArea}},
      {"newton", {"force", Services::ConvertLinear}},
      {"pascal", {"pressure", Services::ConvertLinear}},
      {"joule", {"energy", Services::ConvertLinear}},
      {"watt", {"power", Services::ConvertLinear}},
      {"volt", {"voltage", Services::ConvertLinear}},
      {"ohm", {"resistance", Services::ConvertLinear}},
      {"weber", {"magneticflux", Services::ConvertLinear}},
      {"tesla", {"magneticfluxdensity", Services::ConvertLinear}},
      {"radian", {"angle", Services::ConvertLinear}},
      {"coulomb", {"electriccharge", Services::ConvertLinear}},
      {"farad", {"capacitance", Services::ConvertLinear}},
      {"siemens", {"conductance", Services::ConvertLinear}},
      {"henry", {"inductance", Services::ConvertLinear}},
  };
  return table;
}

// Built when the library is loaded, so that no import builds them.
const bool kTablesBuilt = (UnitTable(), Services::GetGeometryKinds(), Services::GetKinematicValidationPropertyNames(),
                           Services::GetValueTypeNames(), Services::GetPropertyCategories(),
                           Services::GetApprovalStatuses(), true);

// Reads the unit and, when it decides, writes the prefix: the same rule for a representation's unit and the default.
bool UnitDecides(const KOVStepXMLNode* unit, const KOVUnicodeString& unitName, KOVUnicodeString& prefix) {
  const KOVUnicodeString name = unit->GetAttribute("Name");
  if (Services::Equals(name, unitName)) {
    prefix = unit->GetAttribute("Prefix");
    // An empty prefix matches no row of the prefix table, so converting from it would give 1.0 for
    // any target. With "SI system" the step to "milli" correctly gives 1000.
    if (prefix.IsNull()) prefix = "SI system";
    return true;
  }
  // An inch is not a metre with a prefix in the file, but the prefix table lists it with 0.0254,
  // so a search for metre can accept it as one.
  if (Services::Equals(unitName, "metre") && Services::Equals(name, "INCH")) {
    prefix = "INCH";
    return true;
  }
  return false;
}
}  // namespace

// Returns the number by which a value in the first prefix is multiplied to express it in the
// second: "centi" to "milli" is 0.01 times 1000, about 10.
double KOVStepXMLServices::GetPrefixFactor(const KOVUnicodeString& from, const KOVUnicodeString& to) {
  (void)kTablesBuilt;
  double fromFactor = 0, toInverse = 0;
  for (const Prefix& row : kPrefixes) {
    // Both names are looked for in one pass, in either order, and the loop ends as soon as both
    // are found.
    if (fromFactor == 0 && Equals(row.name, from)) fromFactor = row.factor;
    if (toInverse == 0 && Equals(row.name, to)) toInverse = row.inverse;
    if (fromFactor != 0 && toInverse != 0) return toInverse * fromFactor;
  }
  // An empty or unlisted prefix on either side leaves the value unscaled and is not reported.
  return 1.0;
}

// For units that grow in step with their prefix: 2 with "kilo" gives 2000. Without a prefix the
// value stays as it is.
double KOVStepXMLServices::ConvertLinear(const KOVUnicodeString& prefix, double value) {
  return value * GetPrefixFactor(prefix, "SI system");
}

// The prefix belongs to the length, so its factor counts twice: 500 with "milli" is 500 times
// 0.000001, or 0.0005 square metres.
double KOVStepXMLServices::ConvertArea(const KOVUnicodeString& prefix, double value) {
  const double f = GetPrefixFactor(prefix, "SI system");
  return (f * f) * value;
}

// Here the factor counts three times: 2 with "deci" is 2 times 0.001, or 0.002 cubic metres.
double KOVStepXMLServices::ConvertVolume(const KOVUnicodeString& prefix, double value) {
  const double f = GetPrefixFactor(prefix, "SI system");
  return ((f * f) * f) * value;
}

// The target is "kilo" and not the plain unit, so 500 without a prefix becomes 0.5. Passing the
// empty prefix on would match no row and leave 500.
double KOVStepXMLServices::ConvertMass(const KOVUnicodeString& prefix, double value) {
  // A gram without prefix is still a gram: the result is in kilograms whatever the prefix.
  return GetPrefixFactor(prefix.IsNull() ? KOVUnicodeString("SI system") : prefix, "kilo") * value;
}

// The lookup compares whole strings exactly, so a name must be spelled as in the table. The
// pointer stays valid because the table is never changed; null tells ReadPropertyValueWithUnit to
// keep the number unconverted.
const KOVStepXMLServices::UnitRow* KOVStepXMLServices::FindUnit(const KOVDXUnicodeString& unitName) {
  auto it = UnitTable().find(unitName.str());
  return it == UnitTable().end() ? nullptr : &it->second;
}

// Looks for the prefix used with one unit, for example "metre", first in the representation's own
// context and then in the file-wide default. On E_FAIL the prefix is left as the caller set it.
HRESULT KOVStepXMLServices::ReadUnitPrefix(KOVStepXMLNode* const& node, const KOVUnicodeString& unitName,
                                           KOVUnicodeString& prefix) {
  if (!node) return E_FAIL;
  KOVStepXMLNode* units = nullptr;
  // A missing path is not an error; it only means that the default has to decide.
  if (SUCCEEDED(GetNodeByPath(node, {"DefiningGeometry", "ContextOfItems", "Units"}, units))) {
    std::vector<KOVStepXMLNode*> list;
    units->GetChildren("Unit", list);
    // Units of other kinds are passed over, and the first one that decides ends the search.
    for (const KOVStepXMLNode* unit : list)
      if (UnitDecides(unit, unitName, prefix)) return S_OK;
  }
  KOVStepXMLNode* defaultUnit = nullptr;
  // The default is reached from the root, so a node without one cannot use it.
  if (!node->root || FAILED(GetNodeByPath(node->root, {"ExchangeContext", "DefaultUnit"}, defaultUnit))) return E_FAIL;
  return UnitDecides(defaultUnit, unitName, prefix) ? S_OK : E_FAIL;
}

const std::vector<KOVUnicodeString>& KOVStepXMLServices::GetGeometryKinds() {
  static const std::vector<KOVUnicodeString> kinds = {
      "wireframe geometry", "surface geometry",   "solid geometry",     "exact geometry",
      "tessellated geometry", "2D drawing",       "PMI presentation",   "PMI representation",
      "implicit composite", "explicit composite", "assembly",           "assembly with mating elements"};
  return kinds;
}

// The numbers become the keys of the map that ReadValidationProperties fills, and the names are
// looked up there as exact map keys. A changed spelling, even an underscore, would make that
// property go unread.
const std::map<int, KOVUnicodeString>& KOVStepXMLServices::GetKinematicValidationPropertyNames() {
  static const std::map<int, KOVUnicodeString> names = {
      {33, "number of kinematic mechanisms"},
      {34, "number of low order kinematic pairs"},
      {35, "number of high order kinematic pairs"},
      {36, "number of moving KinematicLinks"},
      {37, "number of actuations"},
      {38, "number of cylindrical_pairs"},
      {39, "number of fully_constrained_pairs"},
      {40, "number of planar_pairs"},
      {41, "number of prismatic_pairs"},
      {42, "number of revolute_pairs"},
      {43, "number of spherical_pairs"},
      {44, "number of spherical_pairs_with_pin"},
      {45, "number of unconstrained_pairs"},
      {46, "number of universal_pairs"},
      {47, "number of homokinetic_pairs"},
      {48, "number of gear_pairs"},
      {49, "number of linear_flexible_and_pinion_pairs"},
      {50, "number of rack_and_pinion_pairs"},
      {51, "number of screw_pairs"},
  };
  return names;
}

// These are the five words ReadStringPropertyValue can assign, so the two must be kept in step.
// Quantity words such as "length" and the "list_" types are not included.
const std::vector<KOVUnicodeString>& KOVStepXMLServices::GetValueTypeNames() {
  static const std::vector<KOVUnicodeString> names = {"string", "real", "integer", "boolean", "datetime"};
  return names;
}

const std::vector<KOVUnicodeString>& KOVStepXMLServices::GetPropertyCategories() {
  static const std::vector<KOVUnicodeString> names = {"system property", "PDM property", "customized PDM property",
                                                      "user defined attribute"};
  return names;
}

// "WAIT_APP" and "WAITAPP" are separate entries, so both spellings are listed.
const std::vector<KOVUnicodeString>& KOVStepXMLServices::GetApprovalStatuses() {
  static const std::vector<KOVUnicodeString> names = {"IN_WORK", "PRIVATE", "WAIT_APP", "WAITAPP",
                                                      "FROZEN",  "RELEASED", "SHARED",  "REJECTED"};
  return names;
}

// ReadListPropertyValue puts this between list items. It keeps the returned reference during its
// loop, which is sound because the text is a static.
const KOVUnicodeString& KOVStepXMLServices::GetListSeparator() {
  static const KOVUnicodeString separator("|||");
  return separator;
}
