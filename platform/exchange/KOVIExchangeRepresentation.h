// KOVIExchangeRepresentation: one representation of a document, asked for by its type name.
#pragma once
#include "KOVExport.h"
#include "KOVListVal.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeRepresentation)
 public:
  virtual HRESULT GetRepresentationType(KOVUnicodeString& type) = 0;
  virtual HRESULT GetRepresentationName(KOVUnicodeString& name) = 0;
};

KOV_DEFINE_IID(KOVIExchangeRepresentation)
KOV_DECLARE_VAR(KOVIExchangeRepresentation)
KOV_DECLARE_LISTVAL(KOVIExchangeRepresentation_var)
