// KOVDXSdaiHelper: short forms of attribute reads for the tessellated and topology readers, over KOVSdaiRead.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiPrimitiveH.h"
#include "KOVExport.h"

namespace KOVDXSdaiHelper {
namespace Instance {
// The attribute's value; empty when the instance is null, lacks the attribute, or it is `$` or `*`.
KOV_EXPORT std::optional<DXSdaiPrimitiveH> GetAttribute(const DXSdaiAppInstance* instance, std::string_view name);
// The aggregate value of the attribute (a select around it is looked through), or null.
KOV_EXPORT DXSdaiAggrInstance* GetAggregate(const DXSdaiAppInstance* instance, std::string_view name);
// The members of an aggregate of aggregates, each as an aggregate (null for a member that is not one).
KOV_EXPORT std::vector<DXSdaiAggrInstance*> GetAggregates(const DXSdaiAppInstance* instance, std::string_view name);
// The instance the attribute refers to, or null.
KOV_EXPORT DXSdaiAppInstance* GetInstance(const DXSdaiAppInstance* instance, std::string_view name);
// The instances of an aggregate attribute; members that are not instances are skipped.
KOV_EXPORT std::vector<DXSdaiAppInstance*> GetInstances(const DXSdaiAppInstance* instance, std::string_view name);
// True when the attribute is the boolean .T.; false otherwise.
KOV_EXPORT bool GetBoolean(const DXSdaiAppInstance* instance, std::string_view name);
// True when the instance's entity has the attribute (set or not).
KOV_EXPORT bool HasAttribute(const DXSdaiAppInstance* instance, std::string_view name);
}  // namespace Instance

namespace Select {
// The value inside a typed value such as PARAMETER_VALUE(0.5); any other value as it is.
KOV_EXPORT DXSdaiPrimitiveH CrossPrimitive(const DXSdaiPrimitiveH& value);
}  // namespace Select

namespace Primitive {
KOV_EXPORT bool IsSelect(const DXSdaiPrimitiveH& value);
KOV_EXPORT bool IsInteger(const DXSdaiPrimitiveH& value);
KOV_EXPORT bool IsReal(const DXSdaiPrimitiveH& value);  // a real, not an integer
}  // namespace Primitive
}  // namespace KOVDXSdaiHelper
