// KOVIExchangeImplementationEscapeRepresentation: named operations of a representation beyond its interfaces.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVRawColl.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeImplementationEscapeRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeImplementationEscapeRepresentation)
 public:
  // Appends the name and the signature text of each escape method.
  virtual HRESULT ListEscapeMethods(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& signatures) = 0;
  // The arguments are pointers, the first one the node; each value appended to results is a new allocation of
  // the type the signature announces, which the caller frees.
  virtual HRESULT CallEscapeMethod(KOVUnicodeString method, KOVRawCollPV arguments, KOVRawCollPV& results) = 0;
};

KOV_DEFINE_IID(KOVIExchangeImplementationEscapeRepresentation)
KOV_DECLARE_VAR(KOVIExchangeImplementationEscapeRepresentation)
