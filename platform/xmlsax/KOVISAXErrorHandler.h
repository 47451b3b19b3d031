// KOVISAXErrorHandler: the error callbacks of a SAX2 parse, in slot order.
#pragma once
#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVSAXParseException.h"
#include "KOVVar.h"

class KOV_EXPORT KOVISAXErrorHandler : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVISAXErrorHandler)
 public:
  // A recoverable error, such as a validation error; the parse goes on.
  virtual HRESULT Error(const KOVSAXParseException* exception) = 0;
  // A well-formedness error; the parse ends after it and the end of the document is never reported.
  virtual HRESULT FatalError(const KOVSAXParseException* exception) = 0;
  virtual HRESULT Warning(const KOVSAXParseException* exception) = 0;
};
KOV_DECLARE_VAR(KOVISAXErrorHandler)
