// KOVXercesSAX2Factory: makes readers and input sources over the platform's XML parser.
#pragma once
#include "KOVIXMLSAX2Factory.h"

class KOVXercesSAX2Factory : public KOVIXMLSAX2Factory {
  KOV_IMPLEMENTS(KOVXercesSAX2Factory, KOVIXMLSAX2Factory)
 public:
  KOVXercesSAX2Factory();
  HRESULT CreateSAXXMLReader(KOVISAXXMLReader_var& reader) override;
  HRESULT CreateInputSource(const KOVUnicodeString& path, const KOVUnicodeString& identifier,
                            KOVIXMLInputSource_var& source) override;

 private:
  ~KOVXercesSAX2Factory() override = default;
};
