// KOVEExchangeAdvancedFilter: the host's base implementation of an advanced filter, filled by whoever makes it.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeAdvancedFilter.h"

class KOV_EXPORT KOVEExchangeAdvancedFilter : public KOVIExchangeAdvancedFilter {
  KOV_IMPLEMENTS(KOVEExchangeAdvancedFilter, KOVIExchangeAdvancedFilter)
 public:
  KOVEExchangeAdvancedFilter(KOVUnicodeString id, KOVUnicodeString name, KOVUnicodeString description);

  // Adds a referenced object, or replaces the one with the same two texts.
  void UpdateReferencedObject(const ReferencedObject& object);
  void SetConfigurationCriteria(const std::vector<KOVIExchangeEffectivityElement_var>& criteria);

  HRESULT GetIdentifier(KOVUnicodeString& id) override;
  HRESULT GetName(KOVUnicodeString& name) override;
  HRESULT GetDescription(KOVUnicodeString& description) override;
  HRESULT GetReferencedObjects(std::vector<ReferencedObject>& objects) override;
  HRESULT GetConfigurationCriteria(std::vector<KOVIExchangeEffectivityElement_var>& criteria) override;

 protected:
  ~KOVEExchangeAdvancedFilter() override;

 private:
  KOVUnicodeString _id, _name, _description;
  std::vector<ReferencedObject> _objects;
  std::vector<KOVIExchangeEffectivityElement_var> _criteria;
};
