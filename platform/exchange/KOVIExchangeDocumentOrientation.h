// KOVIExchangeDocumentOrientation: which axis a document is to be shown with pointing up.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeDocumentOrientation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeDocumentOrientation)
 public:
  enum Orientation : int { OrientationUnset = 0, OrientationYUp = 2, OrientationZUp = 3 };

  virtual HRESULT GetDocumentOrientation(Orientation& orientation) = 0;
};

KOV_DEFINE_IID(KOVIExchangeDocumentOrientation)
KOV_DECLARE_VAR(KOVIExchangeDocumentOrientation)
