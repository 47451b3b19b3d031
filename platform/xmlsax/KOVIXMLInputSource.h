// KOVIXMLInputSource: a document to parse, named by a local file path and a public identifier.
#pragma once
#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIXMLInputSource : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIXMLInputSource)
 public:
  virtual const KOVUnicodeString& GetPath() const = 0;
  virtual const KOVUnicodeString& GetIdentifier() const = 0;
};
KOV_DECLARE_VAR(KOVIXMLInputSource)
