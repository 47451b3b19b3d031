// The kinematics representation: its mechanisms, and the validation properties of their products' part views.
#include "KOVStepXMLKinematicsRepresentation.h"

#include <unordered_set>

#include "KOVStepXMLKinematicsMechanism.h"
#include "KOVStepXMLServices.h"

// Builds one mechanism object per distinct association and answers validation property requests by
// product id. Init must run first: it fills the list of mechanisms and, beside it, a map from
// product id to part view. GetVPFromNode finds the part view through that map, reads its
// properties on the first request for the product and keeps them for later ones.
HRESULT KOVStepXMLKinematicsRepresentation::Init(const std::vector<KOVStepXMLNode*>* associations) {
  if (!associations) return E_INVALIDARG;
  std::unordered_set<const KOVStepXMLNode*> seen;
  for (KOVStepXMLNode* association : *associations) {
    // Skips null entries and repeats; insert reports false in second when the same node address
    // was met before.
    if (!association || !seen.insert(association).second) continue;
    KOVVar<KOVStepXMLKinematicsMechanism> mechanism;
    mechanism.Attach(new KOVStepXMLKinematicsMechanism(association));
    KOVUnicodeString productId;
    if (FAILED(mechanism->GetProductId(productId))) productId = KOVUnicodeString();
    // When several associations share a product, the part view of the last one listed stays.
    _partViews[productId] = mechanism->GetPartView();
    KOVIExchangeKinematicsMechanism_var handle;
    if (mechanism->QueryInterface(KOVIExchangeKinematicsMechanism::ClassIID(), handle.Out()) == S_OK && handle)
      _mechanisms.push_back(handle);
  }
  return S_OK;
}

HRESULT KOVStepXMLKinematicsRepresentation::InitRepresentation(void* source) {
  return Init(static_cast<const std::vector<KOVStepXMLNode*>*>(source));
}

HRESULT KOVStepXMLKinematicsRepresentation::GetKinematicsMechanisms(
    std::vector<KOVIExchangeKinematicsMechanism_var>& mechanisms) {
  // Replaces the caller's list, whereas the mechanism's GetKinematicsJoints appends to it.
  if (&mechanisms != &_mechanisms) mechanisms = _mechanisms;
  return S_OK;
}

HRESULT KOVStepXMLKinematicsRepresentation::GetRepresentationType(KOVUnicodeString& type) {
  type = "KinematicsRepresentation";
  return S_OK;
}

HRESULT KOVStepXMLKinematicsRepresentation::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepXMLKinematicsRepresentation::GetVPFromNode(void* node, NameProperty property, int& value) {
  if (!KOVStepXMLKinematicsMechanism::PropertiesRequested()) return E_NOTIMPL;
  if (!node) return E_INVALIDARG;
  // The pointer is read as a product id string, not as a tree node, and the cast cannot check
  // this.
  const KOVUnicodeString& productId = *static_cast<const KOVUnicodeString*>(node);
  auto cached = _properties.find(productId);
  if (cached == _properties.end()) {
    auto view = _partViews.find(productId);
    if (view == _partViews.end()) return E_INVALIDARG;
    std::map<int, KOVUnicodeString> read;
    const HRESULT result = KOVStepXMLServices::ReadValidationProperties(view->second, read);
    if (FAILED(result)) return result;
    // Stored after a successful read, so a failure is not remembered; first is the iterator to the
    // new entry.
    cached = _properties.emplace(productId, std::move(read)).first;
  }
  return KOVStepXMLKinematicsMechanism::AnswerFrom(cached->second, static_cast<int>(property), value);
}
