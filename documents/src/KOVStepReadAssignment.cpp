// KOVStepReadAssignment: attribute reads shared by the PDM readers.
#include "KOVStepReadAssignment.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiEntityDefinition.h"
#include "DXSdaiModel.h"
#include "DXSdaiPrimitiveH.h"
#include "DXSdaiString.h"

namespace {
// Looks through a typed select parameter to the value it carries.
DXSdaiPrimitiveH Value(DXSdaiAppInstance* owner, std::string_view attribute) {
  // A null owner or an unset attribute gives an empty primitive, so the readers below need no null
  // test of their own and can be chained on the result of Instance.
  if (!owner || !owner->IsAttributeSet(attribute)) return {};
  DXSdaiPrimitiveH v = owner->GetAttribute(attribute);
  return v.IsSelect() ? v.CrossPrimitive() : v;
}
}  // namespace

DXSdaiAppInstance* KOVStepReadAssignment::Instance(DXSdaiAppInstance* owner, std::string_view attribute) {
  return Value(owner, attribute).GetInstance();
}

DXSdaiAggrInstance* KOVStepReadAssignment::Aggregate(DXSdaiAppInstance* owner, std::string_view attribute) {
  return Value(owner, attribute).GetAggregate();
}

bool KOVStepReadAssignment::Text(DXSdaiAppInstance* owner, std::string_view attribute, KOVUnicodeString& out) {
  DXSdaiString s;
  // Fails before out is written, which lets callers preset a default or keep an earlier value.
  if (!Value(owner, attribute).GetString(s)) return false;
  out = s.ConvertToUnicode();
  return true;
}

bool KOVStepReadAssignment::Integer(DXSdaiAppInstance* owner, std::string_view attribute, int& out) {
  DXSdaiPrimitiveH v = Value(owner, attribute);
  if (v.GetInteger(out)) return true;
  double d = 0;
  // Tried only after the integer read fails. The cast drops the fraction toward zero: 2.9 gives 2
  // and -2.9 gives -2.
  if (!v.GetReal(d)) return false;
  out = static_cast<int>(d);
  return true;
}

DXSdaiAggrInstance* KOVStepReadAssignment::Extent(DXSdaiModel* model, std::string_view entity) {
  if (!model) return nullptr;
  DXSdaiEntityDefinition* def = model->GetEntityDefinition(entity);
  // An entity the schema lacks gives null, not an empty aggregate, so callers test the pointer
  // before they count members.
  return def ? def->GetExtent() : nullptr;
}

DXSdaiAppInstance* KOVStepReadAssignment::Formation(DXSdaiAppInstance* productDefinition) {
  return Instance(productDefinition, "FORMATION");
}

bool KOVStepReadAssignment::Holds(const DXSdaiAggrInstance* items, const DXSdaiAppInstance* instance) {
  // The instance test matters: without it, a null instance would match the first null member and
  // count as held.
  if (!items || !instance) return false;
  // A linear scan from 1 that compares pointers; two instances with equal attributes are still
  // different.
  for (int i = 1; i <= items->GetMemberCount(); ++i)
    if (items->GetInstanceMember(i) == instance) return true;
  return false;
}
