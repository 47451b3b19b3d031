// KOVIExchangeDocumentHeaderInfo: header and identification of the document an input document stands for.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeDocumentHeaderInfo : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeDocumentHeaderInfo)
 public:
  virtual HRESULT GetDocumentFileName(KOVUnicodeString& name) = 0;
  virtual HRESULT GetDocumentPartNumber(KOVUnicodeString& partNumber) = 0;
  virtual HRESULT GetDocumentModificationDate(KOVUnicodeString& date) = 0;
  virtual HRESULT GetDocumentSourceSystem(KOVUnicodeString& system) = 0;
  virtual HRESULT GetDocumentRevision(KOVUnicodeString& revision) = 0;
  // The last two outputs are reserved for the host and left untouched.
  virtual HRESULT GetDocumentFormatAndModeler(KOVUnicodeString& format, KOVUnicodeString& modeler,
                                              KOVUnicodeString& third, KOVUnicodeString& fourth) = 0;
  virtual HRESULT GetDocumentDescription(KOVUnicodeString& description) = 0;
  // Appends parallel (name, value) pairs.
  virtual HRESULT GetDocumentUserAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) = 0;
  // 0 geometry, 3 any other kind of document.
  virtual HRESULT GetDocumentType(int& type) = 0;
};

KOV_DEFINE_IID(KOVIExchangeDocumentHeaderInfo)
KOV_DECLARE_VAR(KOVIExchangeDocumentHeaderInfo)
