// KOVIResolvedInputFilter: the host's choice of which items of a file to import.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIResolvedInputFilter : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIResolvedInputFilter)
 public:
  // Appends the identifiers of the filtered items.
  virtual HRESULT GetItemIdentifiers(KOVListValKOVUnicodeString& identifiers) = 0;
  // The value of one attribute of an item (e.g. "import-boolean"); E_FAIL when the item or attribute is unknown.
  virtual HRESULT GetItemAttributeValue(const KOVUnicodeString& identifier, const KOVUnicodeString& attribute,
                                        KOVUnicodeString& value) = 0;
};

KOV_DEFINE_IID(KOVIResolvedInputFilter)
KOV_DECLARE_VAR(KOVIResolvedInputFilter)
