// KOVIExchangeTessellatedAnnotationRepresentationLinks: the semantic annotations a presented one stands for.
#pragma once
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeTessellatedAnnotationRepresentationLinks : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeTessellatedAnnotationRepresentationLinks)
 public:
  virtual HRESULT GetNbSemanticLinks(void* node, int& count) = 0;
  // Links are numbered from 0.
  virtual HRESULT GetSemanticLinkLabel(void* node, int index, KOVUnicodeString& label) = 0;
};

KOV_DEFINE_IID(KOVIExchangeTessellatedAnnotationRepresentationLinks)
KOV_DECLARE_VAR(KOVIExchangeTessellatedAnnotationRepresentationLinks)
