// KOVIExchangeProduct: one product of the product structure, its document and its occurrences.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeProductInstance.h"
#include "KOVListVal.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeProduct : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProduct)
 public:
  // Whether the product is made or bought.
  enum SourceTypes : int { SourceMade = 0, SourceBought = 1, SourceNotKnown = 2 };

  // The input document holding the product's own geometry.
  virtual HRESULT GetDocument(KOVIExchangeInputDocument_var& document) = 0;
  // S_OK with the path of a referenced file, S_FALSE when there is nothing of that kind.
  virtual HRESULT GetFilePath(KOVUnicodeString& path) = 0;
  virtual HRESULT GetUID(int& uid) = 0;
  // Appends the product's occurrences (children).
  virtual HRESULT GetInstanceList(KOVListValKOVIExchangeProductInstance_var& instances) = 0;
  virtual HRESULT GetProductAttributes(KOVUnicodeString& name, KOVUnicodeString& version,
                                       KOVUnicodeString& productName, KOVUnicodeString& description,
                                       KOVUnicodeString& externalName, SourceTypes& source) = 0;
};

KOV_DEFINE_IID(KOVIExchangeProduct)
KOV_DECLARE_VAR(KOVIExchangeProduct)
KOV_DECLARE_LISTVAL(KOVIExchangeProduct_var)
