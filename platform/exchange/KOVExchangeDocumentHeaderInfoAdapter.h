// KOVExchangeDocumentHeaderInfoAdapter: KOVIExchangeDocumentHeaderInfo answering E_NOTIMPL, for partial implementations.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeDocumentHeaderInfo.h"

// Derive from it and override the operations the document answers; outputs of the others stay untouched.
class KOV_EXPORT KOVExchangeDocumentHeaderInfoAdapter : public KOVIExchangeDocumentHeaderInfo {
 public:
  // On E_NOTIMPL the text keeps its earlier contents, so a variable reused across documents can
  // still hold the last one's name.
  HRESULT GetDocumentFileName(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetDocumentPartNumber(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetDocumentModificationDate(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetDocumentSourceSystem(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetDocumentRevision(KOVUnicodeString&) override { return E_NOTIMPL; }
  // Four texts share one result, so it cannot tell which of them a document lacks.
  HRESULT GetDocumentFormatAndModeler(KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&,
                                      KOVUnicodeString&) override {
    return E_NOTIMPL;
  }
  HRESULT GetDocumentDescription(KOVUnicodeString&) override { return E_NOTIMPL; }
  // Nothing in the types ties the lengths of the two lists together; an override has to keep them
  // in step if callers read them in pairs.
  HRESULT GetDocumentUserAttributes(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) override {
    return E_NOTIMPL;
  }
  // The int is not reset, so its value means nothing unless the result is a success.
  HRESULT GetDocumentType(int&) override { return E_NOTIMPL; }

 protected:
  // Protected, so this can be constructed only as the base part of a derived object.
  KOVExchangeDocumentHeaderInfoAdapter() = default;
};
