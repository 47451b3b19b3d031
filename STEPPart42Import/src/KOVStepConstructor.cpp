// KOVStepConstructor: runs the creation function of one entity-name entry.
#include "KOVStepConstructor.h"

#include "KOVStepImpElement.h"

// Pairs a type name with the function that creates its element; Trigger calls that function and
// attaches the reference it returns to the handle, without adding another.
KOVStepConstructor::KOVStepConstructor(KOVUnicodeString name, CreationFunction create)
    : _name(std::move(name)), _create(create) {}

KOVBaseUnknown_var KOVStepConstructor::Trigger(DXSdaiAppInstance* instance, double angle, double length) const {
  KOVBaseUnknown_var handle;
  if (KOVStepImpElement* element = _create ? _create(instance, angle, length) : nullptr)
    handle.Attach(static_cast<KOVBaseUnknown*>(element));
  return handle;
}
