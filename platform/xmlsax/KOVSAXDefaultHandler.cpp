// KOVSAXDefaultHandler: every callback answers S_OK and does nothing.
#include "KOVSAXDefaultHandler.h"

// Answers S_OK to every content and error callback, so a parse runs on without effect until a
// derived handler overrides what it needs.
HRESULT KOVSAXDefaultHandler::StartDocument() { return S_OK; }
HRESULT KOVSAXDefaultHandler::EndDocument() { return S_OK; }
HRESULT KOVSAXDefaultHandler::StartElement(const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString&,
                                           const KOVISAXAttributes*) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::EndElement(const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::Characters(const KOVUnicodeString&) { return S_OK; }
HRESULT KOVSAXDefaultHandler::IgnorableWhitespace(const KOVUnicodeString&) { return S_OK; }
HRESULT KOVSAXDefaultHandler::ProcessingInstruction(const KOVUnicodeString&, const KOVUnicodeString&) { return S_OK; }
// The locator is not kept; a handler that reports positions must override this and store it.
HRESULT KOVSAXDefaultHandler::SetDocumentLocator(const KOVISAXLocator*) { return S_OK; }
HRESULT KOVSAXDefaultHandler::StartPrefixMapping(const KOVUnicodeString&, const KOVUnicodeString&) { return S_OK; }
HRESULT KOVSAXDefaultHandler::EndPrefixMapping(const KOVUnicodeString&) { return S_OK; }
HRESULT KOVSAXDefaultHandler::SkippedEntity(const KOVUnicodeString&) { return S_OK; }
// Validation errors pass silently here, and the parse can still end with S_OK.
HRESULT KOVSAXDefaultHandler::Error(const KOVSAXParseException*) { return S_OK; }
// S_OK does not rescue the parse: by the reader's contract it still ends with E_FAIL.
HRESULT KOVSAXDefaultHandler::FatalError(const KOVSAXParseException*) { return S_OK; }
HRESULT KOVSAXDefaultHandler::Warning(const KOVSAXParseException*) { return S_OK; }
