// KOVIVURNVXQLightCreation: the host's light 3D-annotation component, which converts a presented annotation tree.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeTessellatedAnnotationRepresentation.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIVURNVXQLightCreation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIVURNVXQLightCreation)
 public:
  // Builds the host's annotations of the representation into the target object; the result is the conversion's.
  virtual HRESULT ConvertTessellatedAnnotation(KOVIExchangeTessellatedAnnotationRepresentation* representation,
                                               KOVBaseUnknown*& target) = 0;
};

KOV_DEFINE_IID(KOVIVURNVXQLightCreation)
KOV_DECLARE_VAR(KOVIVURNVXQLightCreation)
