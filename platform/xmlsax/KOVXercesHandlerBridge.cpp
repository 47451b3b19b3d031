// KOVXercesHandlerBridge: converts each callback's text to UTF-8 and calls the registered handler.
#include "KOVXercesHandlerBridge.h"

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include "KOVXercesAttributes.h"
#include "KOVXercesText.h"

namespace {
// Turns parser callbacks into handler calls and keeps the state that tells the reader when to
// stop. Start resets that state before a parse or schema load. A content handler that returns
// E_ABORT sets _aborted through Check, and ReportFatal sets _fatal; once either is set, Stopped()
// is true and content calls are no longer forwarded. During a schema load, errors go to a counter
// instead of the error handler.
KOVUnicodeString Text(const XMLCh* text) { return KOVUnicodeString(KOVXercesText::ToUTF8(text)); }

KOVSAXParseException Convert(const xercesc::SAXParseException& exc) {
  return KOVSAXParseException(Text(exc.getMessage()), static_cast<long>(exc.getLineNumber()),
                              static_cast<long>(exc.getColumnNumber()));
}
}  // namespace

void KOVXercesHandlerBridge::Start(bool loadingSchema) {
  _loading = loadingSchema;
  _aborted = false;
  _fatal = false;
  _schemaErrors = 0;
  // A parse stopped inside nested elements leaves the depth above zero; without this reset the
  // next document's root would not bring it back to 0 and the root-end hook would not run.
  _depth = 0;
  _locator = nullptr;
  _handlerLocator.parser = nullptr;
}

// The flag is set before the handler is called, and also when there is no handler, so the parse
// still counts as failed. The filter works on copies: the handler sees the corrected text and
// position, the caller's values stay as they were.
void KOVXercesHandlerBridge::ReportFatal(const KOVUnicodeString& message, long line, long column) {
  _fatal = true;
  if (_loading) {
    ++_schemaErrors;
    return;
  }
  KOVUnicodeString text = message;
  if (_fatalFilter) _fatalFilter(text, line, column);
  KOVSAXParseException exc(text, line, column);
  if (_error) _error->FatalError(&exc);
}

long KOVXercesHandlerBridge::Line() const { return _locator ? static_cast<long>(_locator->getLineNumber()) : 0; }

long KOVXercesHandlerBridge::Column() const { return _locator ? static_cast<long>(_locator->getColumnNumber()) : 0; }

void KOVXercesHandlerBridge::startDocument() {
  if (_content && !Stopped()) Check(_content->StartDocument());
}

void KOVXercesHandlerBridge::endDocument() {
  if (_content && !Stopped()) Check(_content->EndDocument());
}

void KOVXercesHandlerBridge::startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                                          const xercesc::Attributes& attrs) {
  // Counted before the early return, so that starts and ends still balance when no content handler
  // is set or the parse has stopped.
  ++_depth;
  if (!_content || Stopped()) return;
  // Wraps the parser's own list by reference and lives on the stack, so handlers may use it only
  // during this call.
  KOVXercesAttributes attributes(attrs, &_values);
  // Without a prefix the parser passes one text as both names: it is converted once.
  const KOVUnicodeString& local = _localNames.Get(localname);
  Check(_content->StartElement(_uris.Get(uri), local, localname == qname ? local : _qNames.Get(qname), &attributes));
}

void KOVXercesHandlerBridge::endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) {
  // For <a><b/></a> the depth goes 1, 2, 1, 0, so the hook runs at the end of a. It runs before
  // the handler's EndElement, which could still abort.
  if (--_depth == 0 && _onRootEnd && !Stopped()) _onRootEnd();
  if (!_content || Stopped()) return;
  const KOVUnicodeString& local = _localNames.Get(localname);
  Check(_content->EndElement(_uris.Get(uri), local, localname == qname ? local : _qNames.Get(qname)));
}

void KOVXercesHandlerBridge::characters(const XMLCh* chars, XMLSize_t length) {
  if (!_content || Stopped()) return;
  // Text comes between almost every two tags: it goes through buffers that keep their room.
  KOVXercesText::ToUTF8(chars, length, _utf8);
  _text.Assign(_utf8);
  Check(_content->Characters(_text));
}

void KOVXercesHandlerBridge::ignorableWhitespace(const XMLCh* chars, XMLSize_t length) {
  if (_content && !Stopped())
    Check(_content->IgnorableWhitespace(KOVUnicodeString(KOVXercesText::ToUTF8(chars, length))));
}

void KOVXercesHandlerBridge::processingInstruction(const XMLCh* target, const XMLCh* data) {
  if (_content && !Stopped()) Check(_content->ProcessingInstruction(Text(target), Text(data)));
}

long KOVXercesHandlerBridge::Locator::GetLineNumber() const {
  return parser ? static_cast<long>(parser->getLineNumber()) : 0;
}

long KOVXercesHandlerBridge::Locator::GetColumnNumber() const {
  return parser ? static_cast<long>(parser->getColumnNumber()) : 0;
}

void KOVXercesHandlerBridge::setDocumentLocator(const xercesc::Locator* locator) {
  // Stored even without a content handler, because Line() and Column() serve the root-end hook
  // too.
  _locator = locator;
  _handlerLocator.parser = locator;
  if (_content && !Stopped()) Check(_content->SetDocumentLocator(locator ? &_handlerLocator : nullptr));
}

void KOVXercesHandlerBridge::startPrefixMapping(const XMLCh* prefix, const XMLCh* uri) {
  if (_content && !Stopped()) Check(_content->StartPrefixMapping(Text(prefix), Text(uri)));
}

void KOVXercesHandlerBridge::endPrefixMapping(const XMLCh* prefix) {
  if (_content && !Stopped()) Check(_content->EndPrefixMapping(Text(prefix)));
}

void KOVXercesHandlerBridge::skippedEntity(const XMLCh* name) {
  if (_content && !Stopped()) Check(_content->SkippedEntity(Text(name)));
}

// Reached from the parser's doctypeDecl. During a schema load the refusal is counted as a schema
// error and so makes the load fail.
void KOVXercesHandlerBridge::RefuseDoctype() {
  if (Stopped()) return;
  long line = _locator ? static_cast<long>(_locator->getLineNumber()) : 0;
  long column = _locator ? static_cast<long>(_locator->getColumnNumber()) : 0;
  ReportFatal("document type declarations are not accepted", line, column);
}

void KOVXercesHandlerBridge::warning(const xercesc::SAXParseException& exc) {
  if (_loading || !_error) return;
  KOVSAXParseException converted = Convert(exc);
  _error->Warning(&converted);
}

void KOVXercesHandlerBridge::error(const xercesc::SAXParseException& exc) {
  if (_loading) {
    ++_schemaErrors;
    return;
  }
  // Unlike a fatal error, this one leaves the flags alone: parsing goes on, and Parse can still
  // return S_OK after validation errors.
  if (!_error || Stopped()) return;
  KOVSAXParseException converted = Convert(exc);
  _error->Error(&converted);
}

void KOVXercesHandlerBridge::fatalError(const xercesc::SAXParseException& exc) {
  // After a stop, a further fatal error is dropped so that the handler is not told twice; during a
  // schema load it is still counted.
  if (Stopped() && !_loading) return;
  ReportFatal(Text(exc.getMessage()), static_cast<long>(exc.getLineNumber()),
              static_cast<long>(exc.getColumnNumber()));
}
