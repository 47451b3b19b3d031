// KOVIExchangeProductInstance: one occurrence of a product inside its parent, with its placement.
#pragma once
#include "KOVExport.h"
#include "KOVListVal.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOVIExchangeProduct;
using KOVIExchangeProduct_var = KOVVar<KOVIExchangeProduct>;

class KOV_EXPORT KOVIExchangeProductInstance : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProductInstance)
 public:
  // The product this occurrence places (the child).
  virtual HRESULT GetReferenceProduct(KOVIExchangeProduct_var& product) = 0;
  virtual HRESULT GetNameAndDescription(KOVUnicodeString& name, KOVUnicodeString& description) = 0;
  // Rotation coefficients in the order of KOVMath3x3Matrix::GetCoef, and the translation (x, y, z);
  // both are left untouched on failure.
  virtual HRESULT GetPlacement(double (&matrix)[9], double (&translation)[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeProductInstance)
KOV_DECLARE_VAR(KOVIExchangeProductInstance)
KOV_DECLARE_LISTVAL(KOVIExchangeProductInstance_var)
