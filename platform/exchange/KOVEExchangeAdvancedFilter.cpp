// KOVEExchangeAdvancedFilter: holds what it was given and hands it back.
#include "KOVEExchangeAdvancedFilter.h"

#include <utility>

// Keeps three texts fixed at construction, a list of referenced objects and a list of criteria,
// and copies them out on request. Objects arrive one at a time and are merged into the list, while
// criteria are replaced as a whole. The getters overwrite the caller's output and answer S_OK even
// when nothing was set, so an empty list is a valid answer.
KOVEExchangeAdvancedFilter::KOVEExchangeAdvancedFilter(KOVUnicodeString id, KOVUnicodeString name,
                                                       KOVUnicodeString description)
    : _id(std::move(id)), _name(std::move(name)), _description(std::move(description)) {}

KOVEExchangeAdvancedFilter::~KOVEExchangeAdvancedFilter() = default;

void KOVEExchangeAdvancedFilter::UpdateReferencedObject(const ReferencedObject& object) {
  // A linear search keeps the pair (first, second) unique: updating (A, B) with product P and then
  // with Q leaves one entry holding Q.
  for (ReferencedObject& held : _objects)
    if (held.first == object.first && held.second == object.second) {
      // Just the product is taken over, so the entry keeps its place in the list.
      held.product = object.product;
      return;
    }
  _objects.push_back(object);
}

void KOVEExchangeAdvancedFilter::SetConfigurationCriteria(
    const std::vector<KOVIExchangeEffectivityElement_var>& criteria) {
  _criteria = criteria;
}

HRESULT KOVEExchangeAdvancedFilter::GetIdentifier(KOVUnicodeString& id) {
  id = _id;
  return S_OK;
}

HRESULT KOVEExchangeAdvancedFilter::GetName(KOVUnicodeString& name) {
  name = _name;
  return S_OK;
}

HRESULT KOVEExchangeAdvancedFilter::GetDescription(KOVUnicodeString& description) {
  description = _description;
  return S_OK;
}

HRESULT KOVEExchangeAdvancedFilter::GetReferencedObjects(std::vector<ReferencedObject>& objects) {
  objects = _objects;
  return S_OK;
}

HRESULT KOVEExchangeAdvancedFilter::GetConfigurationCriteria(
    std::vector<KOVIExchangeEffectivityElement_var>& criteria) {
  criteria = _criteria;
  return S_OK;
}
