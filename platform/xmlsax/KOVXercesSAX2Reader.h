// KOVXercesSAX2Reader: the SAX2 reader and schema loader over the platform's XML parser, set up safely.
#pragma once
#include <memory>
#include <string>
#include <xercesc/util/SecurityManager.hpp>

#include "KOVISAXXMLReader.h"
#include "KOVIXMLSchemaLoader.h"
#include "KOVXercesEntityResolver.h"
#include "KOVXercesHandlerBridge.h"
#include "KOVXercesParser.h"

// Whatever the document says, the parser loads no external DTD, expands no external entity,
// fetches nothing over the network, reads no schema the document names (grammars come only
// through LoadSchema) and bounds entity expansion.
class KOVXercesSAX2Reader : public KOVISAXXMLReader, public KOVIXMLSchemaLoader {
  KOV_IMPLEMENTS(KOVXercesSAX2Reader, KOVISAXXMLReader, KOVIXMLSchemaLoader)
 public:
  KOVXercesSAX2Reader();

  HRESULT SetContentHandler(KOVISAXContentHandler* handler) override;
  HRESULT SetErrorHandler(KOVISAXErrorHandler* handler) override;
  HRESULT SetFeature(const char* name, bool on) override;
  HRESULT Parse(KOVIXMLInputSource* source) override;
  HRESULT LoadSchema(KOVIXMLInputSource* schema, const KOVUnicodeString& nameSpace) override;

 private:
  ~KOVXercesSAX2Reader() override;
  void ApplyValidation(bool on);
  // A fatal error of the parser's UTF-8 decoding is told at the bad bytes, found in the file.
  void LocateBadUtf8(KOVUnicodeString& message, long& line, long& column) const;
  // What the parser left unread after the root element is checked: a fault there is fatal, as any other.
  void CheckAfterRoot();

  // The document being parsed, and the root element's end in it once it has ended.
  struct RootEnd {
    bool seen = false;
    long line = 0, column = 0;
  };
  std::string _documentPath;
  bool _parsing = false;
  RootEnd _rootEnd;

  std::unique_ptr<KOVXercesHandlerBridge> _bridge;
  std::unique_ptr<KOVXercesEntityResolver> _resolver;
  std::unique_ptr<xercesc::SecurityManager> _security;
  std::unique_ptr<KOVXercesParser> _parser;
  KOVISAXContentHandler_var _content;
  KOVISAXErrorHandler_var _error;
};
