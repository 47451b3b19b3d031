// KOVIExchangeProductWithExtension: named groups of user properties of an exchanged object.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeProductWithExtension : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProductWithExtension)
 public:
  virtual HRESULT GetNbExtensions(int& count) = 0;
  // Groups are numbered from 1; E_INVALIDARG outside 1..count.
  virtual HRESULT GetExtensionName(int index, KOVUnicodeString& name) = 0;
  // A new property list of the group; the caller holds the only reference.
  virtual HRESULT GetExtension(int index, KOVIExchangeUserProperties_var& properties) = 0;
};

KOV_DEFINE_IID(KOVIExchangeProductWithExtension)
KOV_DECLARE_VAR(KOVIExchangeProductWithExtension)
