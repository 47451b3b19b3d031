// KOVStepConstructor: one entry of the entity-name table: an entity type name and the function building its element.
#pragma once
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class DXSdaiAppInstance;
class KOVStepImpElement;

class KOVStepConstructor {
 public:
  // Builds the element of an instance with the context's factors; the element carries one reference.
  using CreationFunction = KOVStepImpElement* (*)(DXSdaiAppInstance* instance, double angle, double length);

  KOVStepConstructor(KOVUnicodeString name, CreationFunction create);

  const KOVUnicodeString& GetEntityName() const { return _name; }
  // The new element, held by the handle alone; empty when the creation function answered null.
  KOVBaseUnknown_var Trigger(DXSdaiAppInstance* instance, double angle, double length) const;

 private:
  KOVUnicodeString _name;
  CreationFunction _create;
};
