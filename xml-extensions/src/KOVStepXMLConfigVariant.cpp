// KOVStepXMLConfigVariant: the attributes and identifier of an option.
#include "KOVStepXMLConfigVariant.h"

// Answers from the option's node alone: the base's shared reader fills the first four outputs and
// the fifth is left unwritten, while GetIdentifier fails without a node.
HRESULT KOVStepXMLConfigVariant::GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId,
                                               KOVUnicodeString& description, KOVUnicodeString& name,
                                               KOVUnicodeString&) {
  return ReadAttributes(id, versionId, description, name);
}

HRESULT KOVStepXMLConfigVariant::GetIdentifier(KOVUnicodeString& id) {
  if (!GetNode()) return E_FAIL;
  id = GetNode()->GetIdentifier();
  return S_OK;
}
