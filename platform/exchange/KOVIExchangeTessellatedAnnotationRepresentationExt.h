// KOVIExchangeTessellatedAnnotationRepresentationExt: further answers about an annotation node.
#pragma once
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeTessellatedAnnotationRepresentationExt : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeTessellatedAnnotationRepresentationExt)
 public:
  // The printable label of the file instance behind the node.
  virtual HRESULT GetInstanceLabel(void* node, KOVUnicodeString& label) = 0;
};

KOV_DEFINE_IID(KOVIExchangeTessellatedAnnotationRepresentationExt)
KOV_DECLARE_VAR(KOVIExchangeTessellatedAnnotationRepresentationExt)
