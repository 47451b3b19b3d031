// KOVDXSdaiHelper: short forms of attribute reads, forwarded to KOVSdaiRead.
#include "KOVDXSdaiHelper.h"

#include "KOVSdaiRead.h"

namespace KOVDXSdaiHelper {
namespace Instance {
// The value comes back as written, with any typed wrapper still on it, unlike the other reads
// here. PARAMETER_VALUE(0.5) therefore arrives as a select, and Select::CrossPrimitive has to be
// applied before Primitive::IsReal can see the 0.5.
std::optional<DXSdaiPrimitiveH> GetAttribute(const DXSdaiAppInstance* instance, std::string_view name) {
  DXSdaiPrimitiveH value = KOVSdaiRead::Value(instance, name);
  if (!value.IsSet()) return std::nullopt;
  return value;
}

DXSdaiAggrInstance* GetAggregate(const DXSdaiAppInstance* instance, std::string_view name) {
  return KOVSdaiRead::Aggregate(instance, name);
}

std::vector<DXSdaiAggrInstance*> GetAggregates(const DXSdaiAppInstance* instance, std::string_view name) {
  std::vector<DXSdaiAggrInstance*> out;
  const DXSdaiAggrInstance* outer = KOVSdaiRead::Aggregate(instance, name);
  if (!outer) return out;
  out.reserve(outer->Members().size());
  // A member that is no aggregate still takes its slot as null, so entry i belongs to outer member
  // i and callers must test each pointer.
  for (const DXSdaiPrimitiveH& m : outer->Members()) out.push_back(m.CrossPrimitive().GetAggregate());
  return out;
}

DXSdaiAppInstance* GetInstance(const DXSdaiAppInstance* instance, std::string_view name) {
  return KOVSdaiRead::Instance(instance, name);
}

std::vector<DXSdaiAppInstance*> GetInstances(const DXSdaiAppInstance* instance, std::string_view name) {
  std::vector<DXSdaiAppInstance*> out = KOVSdaiRead::Members(instance, name);
  // Members keeps a null for each non-instance. Dropping them closes the gaps, so (#1,$,#2) gives
  // two entries with #2 at index 1, and indexes no longer match the list in the file.
  std::erase(out, nullptr);
  return out;
}

bool GetBoolean(const DXSdaiAppInstance* instance, std::string_view name) {
  return KOVSdaiRead::IsTrue(instance, name);
}

// Asks about the attribute and not its value, so one written as `$` answers true here while
// GetAttribute returns nullopt.
bool HasAttribute(const DXSdaiAppInstance* instance, std::string_view name) {
  return instance && instance->HasAttribute(name);
}
}  // namespace Instance

namespace Select {
DXSdaiPrimitiveH CrossPrimitive(const DXSdaiPrimitiveH& value) { return value.CrossPrimitive(); }
}  // namespace Select

namespace Primitive {
bool IsSelect(const DXSdaiPrimitiveH& value) { return value.IsSelect(); }
bool IsInteger(const DXSdaiPrimitiveH& value) { return value.Kind() == DXSdaiValueKind::Integer; }
bool IsReal(const DXSdaiPrimitiveH& value) { return value.Kind() == DXSdaiValueKind::Real; }
}  // namespace Primitive
}  // namespace KOVDXSdaiHelper
