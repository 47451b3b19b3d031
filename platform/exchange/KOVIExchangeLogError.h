// KOVIExchangeLogError: the host's conversion log that documents write lines into.
#pragma once
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeLogError : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeLogError)
 public:
  // One line with a message kind and a severity (0 error, 1 warning, 2 information).
  virtual HRESULT AddLine(const KOVUnicodeString& text, int kind, int severity) = 0;
  virtual HRESULT CloseLog() = 0;
};

KOV_DEFINE_IID(KOVIExchangeLogError)
KOV_DECLARE_VAR(KOVIExchangeLogError)
