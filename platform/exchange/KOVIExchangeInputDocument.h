// KOVIExchangeInputDocument: a file opened for import, handing out its representations by name.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeLogError.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVListVal.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeInputDocument : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeInputDocument)
 public:
  virtual HRESULT Initialize(const KOVUnicodeString& path) = 0;
  // The output handle is emptied first; it stays null when the name is not answered.
  virtual HRESULT GetRepresentation(const KOVUnicodeString& name, KOVIExchangeRepresentation_var& representation) = 0;
  virtual HRESULT GetDocumentPATH(KOVUnicodeString& path) = 0;
  virtual HRESULT GetDocumentURL(KOVUnicodeString& url) = 0;
  virtual HRESULT GetDocumentDescription(KOVUnicodeString& description) = 0;
  // The log may be null; a document that keeps a log takes its own reference.
  virtual HRESULT SetLogError(KOVIExchangeLogError* log) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) = 0;
};

KOV_DEFINE_IID(KOVIExchangeInputDocument)
KOV_DECLARE_VAR(KOVIExchangeInputDocument)
KOV_DECLARE_LISTVAL(KOVIExchangeInputDocument_var)
