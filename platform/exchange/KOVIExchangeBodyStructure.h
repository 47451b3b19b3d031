// KOVIExchangeBodyStructure: a node of a part's tree of geometrical sets: its sub-sets and its elements.
#pragma once
#include "KOVExport.h"
#include "KOVListVal.h"
#include "KOVVar.h"

KOV_DECLARE_LISTVAL(KOVBaseUnknown_var)

class KOVIExchangeBodyStructure;
KOV_DECLARE_VAR(KOVIExchangeBodyStructure)
KOV_DECLARE_LISTVAL(KOVIExchangeBodyStructure_var)

class KOV_EXPORT KOVIExchangeBodyStructure : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeBodyStructure)
 public:
  // Both lists stay owned by the set.
  virtual KOVListValKOVIExchangeBodyStructure_var* EnumDirectBodies() const = 0;
  virtual KOVListValKOVBaseUnknown_var* EnumDirectGeometricalElements() const = 0;
  // The elements of the set and of all its sub-sets.
  virtual int GetNumberOfGeometricalElements() const = 0;
};

KOV_DEFINE_IID(KOVIExchangeBodyStructure)
