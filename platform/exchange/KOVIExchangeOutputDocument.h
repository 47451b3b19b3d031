// KOVIExchangeOutputDocument: the host's side of a conversion, which walks an input document.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeLogError.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeOutputDocument : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeOutputDocument)
 public:
  virtual HRESULT Initialize() = 0;
  // Parallel lists: the value at position i belongs to the name at position i.
  virtual HRESULT SetConversionOptions(const KOVListValKOVUnicodeString& names,
                                       const KOVListValKOVUnicodeString& values) = 0;
  // Answers 0 when the conversion succeeded.
  virtual HRESULT Convert(const KOVIExchangeInputDocument_var& input) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT SetLogError(KOVIExchangeLogError* log) = 0;
};

KOV_DEFINE_IID(KOVIExchangeOutputDocument)
KOV_DECLARE_VAR(KOVIExchangeOutputDocument)
