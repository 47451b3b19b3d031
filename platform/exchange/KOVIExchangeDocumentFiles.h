// KOVIExchangeDocumentFiles: the files a document consists of.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVVar.h"

// Reports a document's files through a text list that the caller supplies, so one document can
// name several paths; the HRESULT carries only the outcome.
class KOV_EXPORT KOVIExchangeDocumentFiles : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeDocumentFiles)
 public:
  virtual HRESULT GetFilePaths(KOVListValKOVUnicodeString& paths) = 0;
};

KOV_DEFINE_IID(KOVIExchangeDocumentFiles)
KOV_DECLARE_VAR(KOVIExchangeDocumentFiles)
