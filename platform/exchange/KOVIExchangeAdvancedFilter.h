// KOVIExchangeAdvancedFilter: a named configuration of one product, with the criteria under which it applies.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVIExchangeEffectivityElement.h"
#include "KOVIExchangeProduct.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeAdvancedFilter : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeAdvancedFilter)
 public:
  // What the filter is about: two texts whose meaning is the host's, and the product it filters.
  struct ReferencedObject {
    KOVUnicodeString first;
    KOVUnicodeString second;
    KOVIExchangeProduct_var product;
  };

  virtual HRESULT GetIdentifier(KOVUnicodeString& id) = 0;
  virtual HRESULT GetName(KOVUnicodeString& name) = 0;
  virtual HRESULT GetDescription(KOVUnicodeString& description) = 0;
  // Replaces the output by the referenced objects, in the order they were given.
  virtual HRESULT GetReferencedObjects(std::vector<ReferencedObject>& objects) = 0;
  // Replaces the output by the criteria.
  virtual HRESULT GetConfigurationCriteria(std::vector<KOVIExchangeEffectivityElement_var>& criteria) = 0;
};

KOV_DEFINE_IID(KOVIExchangeAdvancedFilter)
KOV_DECLARE_VAR(KOVIExchangeAdvancedFilter)
