// KOVIExchangeSemanticAnnotationRepresentation: the representation of a document's semantic annotations.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

// The operations belong to the annotation reader that answers it; the import only asks for the interface.
class KOV_EXPORT KOVIExchangeSemanticAnnotationRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeSemanticAnnotationRepresentation)
};

KOV_DEFINE_IID(KOVIExchangeSemanticAnnotationRepresentation)
KOV_DECLARE_VAR(KOVIExchangeSemanticAnnotationRepresentation)
