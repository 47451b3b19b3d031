// KOVIDXImportedObject: an output document that hands out the document its conversion created.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIDXImportedObject : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIDXImportedObject)
 public:
  virtual HRESULT GetImportedDocument(KOVBaseUnknown_var& document) = 0;
};

KOV_DEFINE_IID(KOVIDXImportedObject)
KOV_DECLARE_VAR(KOVIDXImportedObject)
