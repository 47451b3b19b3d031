// KOVIXMLSAX2Factory: makes SAX2 readers and input sources; CreateKOVIXMLSAX2Factory makes the factory.
#pragma once
#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVISAXXMLReader.h"
#include "KOVIXMLInputSource.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIXMLSAX2Factory : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIXMLSAX2Factory)
 public:
  virtual HRESULT CreateSAXXMLReader(KOVISAXXMLReader_var& reader) = 0;
  // E_FAIL with a null source when path is not a readable regular file.
  virtual HRESULT CreateInputSource(const KOVUnicodeString& path, const KOVUnicodeString& identifier,
                                    KOVIXMLInputSource_var& source) = 0;
};
KOV_DECLARE_VAR(KOVIXMLSAX2Factory)

// Class id of the factory over the platform's XML parser.
inline constexpr const char* CLSID_XML4C_SAX = "XML4C_SAX";

// S_OK with a new factory for a known class id; E_INVALIDARG and null otherwise.
KOV_EXPORT HRESULT CreateKOVIXMLSAX2Factory(const char* classId, KOVIXMLSAX2Factory_var& factory);
