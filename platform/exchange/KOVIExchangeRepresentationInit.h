// KOVIExchangeRepresentationInit: a representation made by name that needs its source before use.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeRepresentationInit : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeRepresentationInit)
 public:
  // The source is what the representation reads from (an input document or a file link); each
  // implementation states which one it expects. It is borrowed, not owned.
  virtual HRESULT InitRepresentation(void* source) = 0;
};

KOV_DEFINE_IID(KOVIExchangeRepresentationInit)
KOV_DECLARE_VAR(KOVIExchangeRepresentationInit)
