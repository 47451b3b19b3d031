// KOVIXMLSchemaLoader: loads an XSD grammar into a SAX reader before it validates a document.
#pragma once
#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVIXMLInputSource.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIXMLSchemaLoader : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIXMLSchemaLoader)
 public:
  // Loads the schema for the namespace (empty: the schema's own target namespace). Schemas it
  // includes or imports are read only from the schema's own folder. E_FAIL when the grammar
  // cannot be built; the reader then validates nothing.
  virtual HRESULT LoadSchema(KOVIXMLInputSource* schema, const KOVUnicodeString& nameSpace) = 0;
};
KOV_DECLARE_VAR(KOVIXMLSchemaLoader)
