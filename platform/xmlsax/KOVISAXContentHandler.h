// KOVISAXContentHandler: the content callbacks of a SAX2 parse, in slot order.
#pragma once
#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVISAXAttributes.h"
#include "KOVISAXLocator.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVISAXContentHandler : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVISAXContentHandler)
 public:
  virtual HRESULT StartDocument() = 0;
  virtual HRESULT EndDocument() = 0;
  // attributes may be null. Answering E_ABORT stops the parse.
  virtual HRESULT StartElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                               const KOVUnicodeString& qName, const KOVISAXAttributes* attributes) = 0;
  virtual HRESULT EndElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                             const KOVUnicodeString& qName) = 0;
  // Character data may arrive in several pieces.
  virtual HRESULT Characters(const KOVUnicodeString& text) = 0;
  virtual HRESULT IgnorableWhitespace(const KOVUnicodeString& text) = 0;
  virtual HRESULT ProcessingInstruction(const KOVUnicodeString& target, const KOVUnicodeString& data) = 0;
  // The locator stays valid until the parse ends; it may be null.
  virtual HRESULT SetDocumentLocator(const KOVISAXLocator* locator) = 0;
  virtual HRESULT StartPrefixMapping(const KOVUnicodeString& prefix, const KOVUnicodeString& uri) = 0;
  virtual HRESULT EndPrefixMapping(const KOVUnicodeString& prefix) = 0;
  virtual HRESULT SkippedEntity(const KOVUnicodeString& name) = 0;
};
KOV_DECLARE_VAR(KOVISAXContentHandler)
