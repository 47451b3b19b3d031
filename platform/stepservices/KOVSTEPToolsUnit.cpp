// Unit analysis: each unit is reduced to a factor to SI base units and its dimensional exponents.
#include "KOVSTEPToolsUnit.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"

namespace {
// Exponents of length, mass, time, current, temperature, amount, luminous intensity, plane angle, solid angle.
using Dims = std::array<double, 9>;
// The values index Dims and follow the order in which ReadDimensions names the exponent
// attributes, so both must change together. A and S come last because ReadDimensions reads seven
// exponents and leaves these two at zero.
enum DimIndex { L, M, T, I, K, N, J, A, S };

// Gives a single-dimension vector with the other exponents at zero: Dim(T, -1) is per second,
// Dim(L, 2) an area.
Dims Dim(DimIndex d, double e = 1.0) {
  Dims dims{};
  dims[d] = e;
  return dims;
}

// Factor and dimensions are known separately, since a unit can have dimensions without a factor.
// AnalyseOnce sets hasFactor only together with hasDims, so a known factor can be scaled by its
// dims. A default-constructed UnitInfo stands for an unknown unit.
struct UnitInfo {
  bool hasFactor = false;
  double factor = 1.0;  // value in this unit times factor = value in SI base units (kilogram for mass)
  bool hasDims = false;
  Dims dims{};
};

// The factor leads to SI base units, which is why GRAM carries 1e-3: with prefix KILO it gives 1e3
// * 1e-3 = 1, the kilogram.
struct SiName {
  const char* name;
  double factor;
  Dims dims;
};

// Matches the exact, case-sensitive name. An empty name, as EnumName gives for an unreadable
// attribute, matches no row and yields null. The returned pointer refers to a static table, so
// callers may keep it.
const SiName* FindSiName(const std::string& name) {
  static const SiName kNames[] = {
      {"METRE", 1.0, Dim(L)},
      {"GRAM", 1e-3, Dim(M)},
      {"SECOND", 1.0, Dim(T)},
      {"AMPERE", 1.0, Dim(I)},
      {"KELVIN", 1.0, Dim(K)},
      {"MOLE", 1.0, Dim(N)},
      {"CANDELA", 1.0, Dim(J)},
      {"RADIAN", 1.0, Dim(A)},
      {"STERADIAN", 1.0, Dim(S)},
      {"HERTZ", 1.0, Dim(T, -1)},
      {"NEWTON", 1.0, {1, 1, -2, 0, 0, 0, 0, 0, 0}},
      {"PASCAL", 1.0, {-1, 1, -2, 0, 0, 0, 0, 0, 0}},
      {"JOULE", 1.0, {2, 1, -2, 0, 0, 0, 0, 0, 0}},
      {"WATT", 1.0, {2, 1, -3, 0, 0, 0, 0, 0, 0}},
      {"COULOMB", 1.0, {0, 0, 1, 1, 0, 0, 0, 0, 0}},
      {"VOLT", 1.0, {2, 1, -3, -1, 0, 0, 0, 0, 0}},
      {"FARAD", 1.0, {-2, -1, 4, 2, 0, 0, 0, 0, 0}},
      {"OHM", 1.0, {2, 1, -3, -2, 0, 0, 0, 0, 0}},
      {"SIEMENS", 1.0, {-2, -1, 3, 2, 0, 0, 0, 0, 0}},
      {"WEBER", 1.0, {2, 1, -2, -1, 0, 0, 0, 0, 0}},
      {"TESLA", 1.0, {0, 1, -2, -1, 0, 0, 0, 0, 0}},
      {"HENRY", 1.0, {2, 1, -2, -2, 0, 0, 0, 0, 0}},
      {"DEGREE_CELSIUS", 1.0, Dim(K)},
      {"LUMEN", 1.0, {0, 0, 0, 0, 0, 0, 1, 0, 1}},
      {"LUX", 1.0, {-2, 0, 0, 0, 0, 0, 1, 0, 1}},
      {"BECQUEREL", 1.0, Dim(T, -1)},
      {"GRAY", 1.0, {2, 0, -2, 0, 0, 0, 0, 0, 0}},
      {"SIEVERT", 1.0, {2, 0, -2, 0, 0, 0, 0, 0, 0}},
  };
  for (const SiName& n : kNames)
    if (name == n.name) return &n;
  return nullptr;
}

// Leaves factor untouched when the prefix is not listed, and an empty prefix is not listed either.
// The caller therefore has to handle a unit without a prefix before calling.
bool PrefixFactor(const std::string& prefix, double& factor) {
  static const std::pair<const char*, double> kPrefixes[] = {
      {"EXA", 1e18},  {"PETA", 1e15}, {"TERA", 1e12},  {"GIGA", 1e9},   {"MEGA", 1e6},   {"KILO", 1e3},
      {"HECTO", 1e2}, {"DECA", 1e1},  {"DECI", 1e-1},  {"CENTI", 1e-2}, {"MILLI", 1e-3}, {"MICRO", 1e-6},
      {"NANO", 1e-9}, {"PICO", 1e-12}, {"FEMTO", 1e-15}, {"ATTO", 1e-18}};
  for (const auto& [name, f] : kPrefixes) {
    if (prefix == name) {
      factor = f;
      return true;
    }
  }
  return false;
}

struct KindName {
  const char* entity;  // unit entity whose instances are of this kind
  const char* kind;
  Dims dims;
};

// KindOf takes the first row that fits, so order matters wherever rows could both match. Two
// quantities with equal exponents share one kind: a derived newton metre has the exponents of a
// joule and reads as "energy". IsAMagnitude accepts the kind texts of this same table, so a new
// row extends both.
const KindName kKinds[] = {
    {"LENGTH_UNIT", "length", Dim(L)},
    {"AREA_UNIT", "area", Dim(L, 2)},
    {"VOLUME_UNIT", "volume", Dim(L, 3)},
    {"MASS_UNIT", "mass", Dim(M)},
    {"PLANE_ANGLE_UNIT", "angle", Dim(A)},
    {"SOLID_ANGLE_UNIT", "solid angle", Dim(S)},
    {"TIME_UNIT", "time", Dim(T)},
    {"THERMODYNAMIC_TEMPERATURE_UNIT", "temperature", Dim(K)},
    {"ELECTRIC_CURRENT_UNIT", "electric current", Dim(I)},
    {"AMOUNT_OF_SUBSTANCE_UNIT", "amount of substance", Dim(N)},
    {"LUMINOUS_INTENSITY_UNIT", "luminous intensity", Dim(J)},
    {"FREQUENCY_UNIT", "frequency", Dim(T, -1)},
    {"FORCE_UNIT", "force", {1, 1, -2, 0, 0, 0, 0, 0, 0}},
    {"PRESSURE_UNIT", "pressure", {-1, 1, -2, 0, 0, 0, 0, 0, 0}},
    {"ENERGY_UNIT", "energy", {2, 1, -2, 0, 0, 0, 0, 0, 0}},
    {"POWER_UNIT", "power", {2, 1, -3, 0, 0, 0, 0, 0, 0}},
    {"VELOCITY_UNIT", "velocity", {1, 0, -1, 0, 0, 0, 0, 0, 0}},
    {"ACCELERATION_UNIT", "acceleration", {1, 0, -2, 0, 0, 0, 0, 0, 0}},
    {"RATIO_UNIT", "ratio", Dims{}},
};

// Tries the value itself first and what CrossPrimitive gives second. The result is null when
// neither holds an instance, and callers test for that.
DXSdaiAppInstance* AsInstance(const DXSdaiPrimitiveH& value) {
  if (DXSdaiAppInstance* instance = value.GetInstance()) return instance;
  return value.CrossPrimitive().GetInstance();
}

// Infinities and NaN count as no number, so they cannot spread into factors. On failure out keeps
// its old value.
bool ReadNumber(const DXSdaiPrimitiveH& value, double& out) {
  double v = 0.0;
  if (!value.CrossPrimitive().GetReal(v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// An attribute that cannot be read as an enumeration gives an empty string. For PREFIX that is the
// normal case of a unit without a prefix.
std::string EnumName(const DXSdaiAppInstance* unit, const char* attribute) {
  std::string name;
  if (!unit->GetAttribute(attribute).GetEnum(name)) name.clear();
  return name;
}

bool ReadDimensions(DXSdaiAppInstance* unit, Dims& dims) {
  DXSdaiAppInstance* exponents = AsInstance(unit->GetAttribute("DIMENSIONS"));
  if (!exponents) return false;
  static const char* const kNames[] = {"LENGTH_EXPONENT",
                                       "MASS_EXPONENT",
                                       "TIME_EXPONENT",
                                       "ELECTRIC_CURRENT_EXPONENT",
                                       "THERMODYNAMIC_TEMPERATURE_EXPONENT",
                                       "AMOUNT_OF_SUBSTANCE_EXPONENT",
                                       "LUMINOUS_INTENSITY_EXPONENT"};
  // Filled aside and copied at the end, so that a missing exponent leaves the caller's dims as
  // they were.
  Dims read{};
  for (size_t i = 0; i < 7; ++i)
    if (!ReadNumber(exponents->GetAttribute(kNames[i]), read[i])) return false;
  dims = read;
  return true;
}

// Results of one analysis by unit: shared units are analysed once, and a unit met again while its own
// analysis is running reads as unknown, which ends cycles.
using UnitCache = std::unordered_map<const DXSdaiAppInstance*, UnitInfo>;

UnitInfo Analyse(DXSdaiAppInstance* unit, int depth, UnitCache& cache);

UnitInfo AnalyseDerived(DXSdaiAppInstance* unit, int depth, UnitCache& cache) {
  UnitInfo info;
  DXSdaiAggrInstance* elements = unit->GetAttribute("ELEMENTS").GetAggregate();
  // An empty product is treated as unknown, not as a dimensionless unit with factor 1.
  if (!elements || elements->GetMemberCount() == 0) return info;
  info.hasFactor = info.hasDims = true;
  // Aggregate members count from 1. Kilometre per hour, with exponents 1 and -1, gives 1000 *
  // (1/3600) = 0.2778 and the exponents of a velocity.
  for (int k = 1; k <= elements->GetMemberCount(); ++k) {
    DXSdaiAppInstance* element = elements->GetInstanceMember(k);
    double exponent = 0.0;
    if (!element || !ReadNumber(element->GetAttribute("EXPONENT"), exponent)) return UnitInfo();
    UnitInfo part = Analyse(AsInstance(element->GetAttribute("UNIT")), depth + 1, cache);
    // One part without dimensions makes the whole product unknown, which is also how a derived
    // unit that contains itself ends.
    if (!part.hasDims) return UnitInfo();
    // A part with dimensions but no factor still contributes its exponents, so the kind can be
    // found although no conversion is possible. Its default factor of 1 leaves the product
    // unchanged.
    info.hasFactor = info.hasFactor && part.hasFactor;
    info.factor *= std::pow(part.factor, exponent);
    for (size_t i = 0; i < info.dims.size(); ++i) info.dims[i] += exponent * part.dims[i];
  }
  // A power can overflow to infinity or underflow to zero. The dimensions stay valid then, and
  // just the factor is given up.
  if (!std::isfinite(info.factor) || info.factor <= 0.0) info.hasFactor = false;
  return info;
}

// Powers of the length dimension that an SI unit of an area or volume kind carries.
int LengthPower(const DXSdaiAppInstance* unit) {
  if (unit->IsKindOf("AREA_UNIT")) return 2;
  if (unit->IsKindOf("VOLUME_UNIT")) return 3;
  return 1;
}

UnitInfo AnalyseOnce(DXSdaiAppInstance* unit, int depth, UnitCache& cache);

// Entry point of the recursion: AnalyseOnce and AnalyseDerived come back here for each nested unit
// with depth raised by one, sharing the cache. A null unit is allowed and reads as unknown, so
// callers pass AsInstance results unchecked.
UnitInfo Analyse(DXSdaiAppInstance* unit, int depth, UnitCache& cache) {
  if (!unit || depth > 16) return UnitInfo();  // real units nest a few levels; the bound keeps the stack small
  // The unknown placeholder goes in before the analysis starts, so a unit that refers back to
  // itself finds it instead of recursing.
  auto [it, inserted] = cache.emplace(unit, UnitInfo());
  if (!inserted) return it->second;
  UnitInfo info = AnalyseOnce(unit, depth, cache);
  // Looked up again because nested calls may have grown the map, and a rehash invalidates the
  // iterator from emplace.
  cache[unit] = info;
  return info;
}

UnitInfo AnalyseOnce(DXSdaiAppInstance* unit, int depth, UnitCache& cache) {
  UnitInfo info;
  if (unit->IsKindOf("SI_UNIT")) {
    const SiName* si = FindSiName(EnumName(unit, "NAME"));
    // An SI unit is described by its name and prefix alone. An unlisted name or prefix makes it
    // unknown, with no attempt to read DIMENSIONS.
    if (!si) return info;
    double prefix = 1.0;
    std::string prefixName = EnumName(unit, "PREFIX");
    if (!prefixName.empty() && !PrefixFactor(prefixName, prefix)) return info;
    info.hasFactor = info.hasDims = true;
    info.factor = prefix * si->factor;
    info.dims = si->dims;
    // An SI area or volume unit may be named by its length unit, and the prefix is then raised to
    // the power as well. MILLI METRE on an AREA_UNIT gives 0.001 squared = 1e-6 with length
    // exponent 2.
    if (si->dims == Dim(L)) {
      int power = LengthPower(unit);
      info.factor = std::pow(info.factor, power);
      info.dims = Dim(L, power);
    }
    return info;
  }
  if (unit->IsKindOf("CONVERSION_BASED_UNIT")) {
    DXSdaiAppInstance* measure = AsInstance(unit->GetAttribute("CONVERSION_FACTOR"));
    double value = 0.0;
    if (measure && ReadNumber(measure->GetAttribute("VALUE_COMPONENT"), value)) {
      // The conversion factor is itself a measure whose unit may be another conversion, so it is
      // resolved recursively. An inch written as 25.4 MILLI METRE gives 25.4 * 0.001 = 0.0254.
      UnitInfo inner = Analyse(AsInstance(measure->GetAttribute("UNIT_COMPONENT")), depth + 1, cache);
      // A zero or negative value is not usable as a factor, but the dimensions of the inner unit
      // are still taken below.
      if (inner.hasFactor && value > 0.0) {
        info.hasFactor = true;
        info.factor = value * inner.factor;
      }
      info.hasDims = inner.hasDims;
      info.dims = inner.dims;
    }
    // The unit's own exponents are used when the conversion gave none.
    if (!info.hasDims) info.hasDims = ReadDimensions(unit, info.dims);
    return info;
  }
  if (unit->IsKindOf("DERIVED_UNIT")) return AnalyseDerived(unit, depth, cache);
  // Context-dependent units and the like: dimensions at best, never a factor.
  info.hasDims = ReadDimensions(unit, info.dims);
  return info;
}

// The entity type decides first and the exponents second. That order lets a plane-angle unit whose
// dimensions were read as all zero be an "angle" and not a "ratio", while a plain derived unit is
// still recognised by its exponents.
const char* KindOf(DXSdaiAppInstance* unit, const UnitInfo& info) {
  if (!unit) return nullptr;
  for (const KindName& k : kKinds)
    if (unit->IsKindOf(k.entity)) return k.kind;
  if (info.hasDims) {
    for (const KindName& k : kKinds)
      if (k.dims == info.dims) return k.kind;
  }
  return nullptr;
}

// Factor from SI base units to the system's units.
bool SystemScale(const char* system, const UnitInfo& info, double& scale) {
  if (!system) return false;
  if (std::strcmp(system, "MKS") == 0) {
    scale = 1.0;
    return true;
  }
  if (std::strcmp(system, "MILLI") == 0) {
    scale = std::pow(1e3, info.dims[L]);
    return true;
  }
  return false;
}
}  // namespace

int KOVSTEPToolsUnit::GetUnitOfContext(DXSdaiAppInstance* context, double& angleFactor, double& lengthFactor) {
  angleFactor = 1.0;
  lengthFactor = 1.0;
  if (!context) return 0;
  DXSdaiAggrInstance* units = context->GetAttribute("UNITS").GetAggregate();
  if (!units) return 0;
  bool found = false;
  for (int k = 1; k <= units->GetMemberCount(); ++k) {
    DXSdaiAppInstance* unit = AsInstance(units->GetMember(k));
    if (!unit) continue;
    // A fresh cache for each unit, so a lookup never meets a result from another member of the
    // list.
    UnitCache cache;
    UnitInfo info = Analyse(unit, 0, cache);
    const char* kind = KindOf(unit, info);
    // A unit without a kind or factor is passed over and leaves the defaults of 1.0 in place.
    if (!kind || !info.hasFactor) continue;
    if (std::strcmp(kind, "length") == 0) {
      // The analysis answers in metres and this factor is in millimetres: a metre gives 1000, an
      // inch 0.0254 * 1000 = 25.4. When several length units are listed, the last usable one wins.
      lengthFactor = info.factor * 1e3;
      found = true;
    } else if (std::strcmp(kind, "angle") == 0) {
      angleFactor = info.factor;
      found = true;
    }
  }
  return found ? 1 : 0;
}

KOVUnicodeString KOVSTEPToolsUnit::GetFactorConversion(DXSdaiAppInstance* unit, const char* unitSystem,
                                                       double& factor) {
  UnitCache cache;
  UnitInfo info = Analyse(unit, 0, cache);
  const char* kind = KindOf(unit, info);
  double scale = 1.0;
  if (!kind || !info.hasFactor || !SystemScale(unitSystem, info, scale)) return KOVUnicodeString("UNKNOWN");
  // Both factors are chained: an inch in "MILLI" is 0.0254 * 1000 = 25.4.
  factor = info.factor * scale;
  return KOVUnicodeString(kind);
}

HRESULT KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(DXSdaiAppInstance* item, const char* unitSystem, double& value,
                                                  KOVUnicodeString& kind) {
  kind = KOVUnicodeString("UNKNOWN");
  if (!item) return E_FAIL;
  double raw = 0.0;
  if (!ReadNumber(item->GetAttribute("VALUE_COMPONENT"), raw)) return E_FAIL;
  double scale = 1.0;
  // Called just to validate the system name, since GetFactorConversion answers "UNKNOWN" for a bad
  // system and for a bad unit alike. Testing it here separates E_FAIL from the S_FALSE below. A
  // failure up to this point leaves value unwritten.
  if (!SystemScale(unitSystem, UnitInfo(), scale)) return E_FAIL;
  DXSdaiAppInstance* unit = AsInstance(item->GetAttribute("UNIT_COMPONENT"));
  double factor = 1.0;
  KOVUnicodeString unitKind = GetFactorConversion(unit, unitSystem, factor);
  // Stored before the unit is judged, so the S_FALSE answer still delivers the number as written.
  value = raw;
  if (unitKind == KOVUnicodeString("UNKNOWN")) return S_FALSE;
  value = raw * factor;
  kind = unitKind;
  return S_OK;
}

bool KOVSTEPToolsUnit::IsAMagnitude(const KOVUnicodeString& kind) {
  for (const KindName& k : kKinds)
    if (kind == KOVUnicodeString(k.kind)) return true;
  return false;
}
