// KOVXercesInputSource: a local file to parse, with the identifier the caller gave it.
#pragma once
#include "KOVIXMLInputSource.h"

class KOVXercesInputSource : public KOVIXMLInputSource {
  KOV_IMPLEMENTS(KOVXercesInputSource, KOVIXMLInputSource)
 public:
  KOVXercesInputSource(KOVUnicodeString path, KOVUnicodeString identifier)
      : _path(std::move(path)), _identifier(std::move(identifier)) {}
  const KOVUnicodeString& GetPath() const override { return _path; }
  const KOVUnicodeString& GetIdentifier() const override { return _identifier; }

 private:
  ~KOVXercesInputSource() override = default;
  KOVUnicodeString _path;
  KOVUnicodeString _identifier;
};
