// KOVISAXXMLReader: a SAX2 reader that parses one input source at a time into registered handlers.
#pragma once
#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVISAXContentHandler.h"
#include "KOVISAXErrorHandler.h"
#include "KOVIXMLInputSource.h"
#include "KOVVar.h"

class KOV_EXPORT KOVISAXXMLReader : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVISAXXMLReader)
 public:
  // The reader keeps a reference to each handler; null unregisters.
  virtual HRESULT SetContentHandler(KOVISAXContentHandler* handler) = 0;
  virtual HRESULT SetErrorHandler(KOVISAXErrorHandler* handler) = 0;
  // A name of KOVSAXXMLReaderOptions; E_INVALIDARG for another name. Every feature starts off.
  virtual HRESULT SetFeature(const char* name, bool on) = 0;
  // S_OK after a complete parse (validation errors included); E_ABORT when a content callback
  // answered E_ABORT; E_FAIL after a fatal error, which has been reported to the error handler.
  virtual HRESULT Parse(KOVIXMLInputSource* source) = 0;
};
KOV_DECLARE_VAR(KOVISAXXMLReader)
