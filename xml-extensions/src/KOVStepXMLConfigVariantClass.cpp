// KOVStepXMLConfigVariantClass: a category's attributes and its options.
#include "KOVStepXMLConfigVariantClass.h"

#include <vector>

#include "KOVStepXMLConfigVariantRelationship.h"
#include "KOVStepXMLServices.h"

// Reads a category of options from its node: its attributes, whether its options exclude one
// another, and one link object per option. Nothing is cached, so each call to
// GetVariantRelationships makes new links, and the options themselves are reached through those
// links.
HRESULT KOVStepXMLConfigVariantClass::GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId,
                                                    KOVUnicodeString& description, KOVUnicodeString& name,
                                                    KOVUnicodeString&, bool& exclusive) {
  const HRESULT hr = ReadAttributes(id, versionId, description, name);
  // Leaving here keeps the node from being used after a failed read, and exclusive then stays
  // unwritten.
  if (FAILED(hr)) return hr;
  exclusive = !KOVStepXMLServices::Equals(GetNode()->GetAttribute("ImplicitExclusiveCondition"), "false");
  return S_OK;
}

HRESULT KOVStepXMLConfigVariantClass::GetIdentifier(KOVUnicodeString& id) {
  if (!GetNode()) return E_FAIL;
  id = GetNode()->GetIdentifier();
  return S_OK;
}

namespace {
// The element of the AP242 domain model that holds one option of a category, spelled as the format does.
constexpr const char* kOptionTag = "Specification";
}  // namespace

HRESULT KOVStepXMLConfigVariantClass::GetVariantRelationships(
    KOVListValKOVIExchangeConfigVariantRelationship_var& relationships) {
  if (!GetNode()) return E_FAIL;
  std::vector<KOVStepXMLNode*> options;
  GetNode()->GetChildren(kOptionTag, options);
  // Records what this call added, because the caller's list may already hold entries; a category
  // without options gives E_FAIL and leaves the list as it was.
  bool appended = false;
  for (KOVStepXMLNode* option : options) {
    if (!option) continue;
    KOVIExchangeConfigVariantRelationship_var relationship;
    relationship.Attach(new KOVStepXMLConfigVariantRelationship(option));
    relationships.Append(relationship);
    appended = true;
  }
  return appended ? S_OK : E_FAIL;
}
