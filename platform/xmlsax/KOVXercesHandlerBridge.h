// KOVXercesHandlerBridge: receives the parser's callbacks and forwards them to the registered handlers.
#pragma once
#include <functional>
#include <xercesc/sax2/DefaultHandler.hpp>

#include "KOVISAXContentHandler.h"
#include "KOVISAXErrorHandler.h"
#include "KOVXercesNameCache.h"

class KOVXercesHandlerBridge : public xercesc::DefaultHandler {
 public:
  void SetHandlers(KOVISAXContentHandler* content, KOVISAXErrorHandler* error) {
    _content = content;
    _error = error;
  }
  // Before each parse or schema load. While loading a schema, errors are only counted.
  void Start(bool loadingSchema);
  bool Stopped() const { return _aborted || _fatal; }
  bool Aborted() const { return _aborted; }
  bool Fatal() const { return _fatal; }
  int SchemaErrors() const { return _schemaErrors; }
  // Reports a fatal error of our own (a refused document, an exception out of the parser).
  void ReportFatal(const KOVUnicodeString& message, long line = 0, long column = 0);
  // AP242 XML carries no document type declaration; one is refused before anything in it is used.
  void RefuseDoctype();
  // Called when the root element has ended, at the parser's position after it.
  void SetRootEndHook(std::function<void()> hook) { _onRootEnd = std::move(hook); }
  // May correct a fatal error's text and position before the handler receives it.
  void SetFatalFilter(std::function<void(KOVUnicodeString&, long&, long&)> filter) { _fatalFilter = std::move(filter); }
  long Line() const;
  long Column() const;

  void startDocument() override;
  void endDocument() override;
  void startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                    const xercesc::Attributes& attrs) override;
  void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;
  void characters(const XMLCh* chars, XMLSize_t length) override;
  void ignorableWhitespace(const XMLCh* chars, XMLSize_t length) override;
  void processingInstruction(const XMLCh* target, const XMLCh* data) override;
  void setDocumentLocator(const xercesc::Locator* locator) override;
  void startPrefixMapping(const XMLCh* prefix, const XMLCh* uri) override;
  void endPrefixMapping(const XMLCh* prefix) override;
  void skippedEntity(const XMLCh* name) override;

  void warning(const xercesc::SAXParseException& exc) override;
  void error(const xercesc::SAXParseException& exc) override;
  void fatalError(const xercesc::SAXParseException& exc) override;

 private:
  void Check(HRESULT hr) {
    if (hr == E_ABORT) _aborted = true;
  }

  // The parser's locator as the handlers see it.
  class Locator : public KOVISAXLocator {
   public:
    const xercesc::Locator* parser = nullptr;
    long GetLineNumber() const override;
    long GetColumnNumber() const override;
  };

  KOVISAXContentHandler* _content = nullptr;
  KOVISAXErrorHandler* _error = nullptr;
  const xercesc::Locator* _locator = nullptr;
  Locator _handlerLocator;
  std::string _utf8;
  std::string _values;
  KOVUnicodeString _text;
  // One cache per name argument, so that the three names of one element never share an entry.
  KOVXercesNameCache _uris, _localNames, _qNames;
  std::function<void()> _onRootEnd;
  std::function<void(KOVUnicodeString&, long&, long&)> _fatalFilter;
  long _depth = 0;
  bool _loading = false;
  bool _aborted = false;
  bool _fatal = false;
  int _schemaErrors = 0;
};
