// KOVDXSdaiHelper: short forms of attribute reads used by the tessellated and topology readers.
#include "KOVDXSdaiHelper.h"

namespace KOVDXSdaiHelper {
namespace Instance {
std::optional<DXSdaiPrimitiveH> GetAttribute(const DXSdaiAppInstance* instance, std::string_view name) {
  if (!instance) return std::nullopt;
  DXSdaiPrimitiveH value = instance->GetAttribute(name);
  if (!value.IsSet()) return std::nullopt;
  return value;
}

DXSdaiAggrInstance* GetAggregate(const DXSdaiAppInstance* instance, std::string_view name) {
  const auto value = GetAttribute(instance, name);
  return value ? value->CrossPrimitive().GetAggregate() : nullptr;
}

std::vector<DXSdaiAggrInstance*> GetAggregates(const DXSdaiAppInstance* instance, std::string_view name) {
  std::vector<DXSdaiAggrInstance*> out;
  const DXSdaiAggrInstance* outer = GetAggregate(instance, name);
  if (!outer) return out;
  out.reserve(outer->Members().size());
  for (const DXSdaiPrimitiveH& m : outer->Members()) out.push_back(m.CrossPrimitive().GetAggregate());
  return out;
}

DXSdaiAppInstance* GetInstance(const DXSdaiAppInstance* instance, std::string_view name) {
  const auto value = GetAttribute(instance, name);
  return value ? value->CrossPrimitive().GetInstance() : nullptr;
}

std::vector<DXSdaiAppInstance*> GetInstances(const DXSdaiAppInstance* instance, std::string_view name) {
  std::vector<DXSdaiAppInstance*> out;
  const DXSdaiAggrInstance* aggregate = GetAggregate(instance, name);
  if (!aggregate) return out;
  for (const DXSdaiPrimitiveH& m : aggregate->Members())
    if (DXSdaiAppInstance* i = m.CrossPrimitive().GetInstance()) out.push_back(i);
  return out;
}

bool GetBoolean(const DXSdaiAppInstance* instance, std::string_view name) {
  const auto value = GetAttribute(instance, name);
  DXSdaiBoolean b = DXSdaiFALSE;
  return value && value->CrossPrimitive().GetBoolean(b) && b == DXSdaiTRUE;
}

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
