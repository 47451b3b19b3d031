// KOVSAXDefaultHandler: content and error handler whose operations do nothing, as a base for handlers.
#pragma once
#include "KOVExport.h"
#include "KOVISAXContentHandler.h"
#include "KOVISAXErrorHandler.h"

// Joins the content and error callbacks in one base class, so a single object can be registered
// with a reader for both roles. Both interfaces derive virtually from KOVBaseUnknown, so the
// object holds one shared base. Derived handlers override just the callbacks they care about.
class KOV_EXPORT KOVSAXDefaultHandler : public KOVISAXContentHandler, public KOVISAXErrorHandler {
  KOV_IMPLEMENTS(KOVSAXDefaultHandler, KOVISAXContentHandler, KOVISAXErrorHandler)
 public:
  HRESULT StartDocument() override;
  HRESULT EndDocument() override;
  HRESULT StartElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                       const KOVUnicodeString& qName, const KOVISAXAttributes* attributes) override;
  HRESULT EndElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                     const KOVUnicodeString& qName) override;
  // An override that needs an element's whole text must collect the pieces until EndElement.
  HRESULT Characters(const KOVUnicodeString& text) override;
  HRESULT IgnorableWhitespace(const KOVUnicodeString& text) override;
  HRESULT ProcessingInstruction(const KOVUnicodeString& target, const KOVUnicodeString& data) override;
  HRESULT SetDocumentLocator(const KOVISAXLocator* locator) override;
  HRESULT StartPrefixMapping(const KOVUnicodeString& prefix, const KOVUnicodeString& uri) override;
  HRESULT EndPrefixMapping(const KOVUnicodeString& prefix) override;
  HRESULT SkippedEntity(const KOVUnicodeString& name) override;

  HRESULT Error(const KOVSAXParseException* exception) override;
  HRESULT FatalError(const KOVSAXParseException* exception) override;
  HRESULT Warning(const KOVSAXParseException* exception) override;

 protected:
  // Protected, so outside code can neither delete a handler through this type nor create one as a
  // local variable.
  ~KOVSAXDefaultHandler() override = default;
};
