// KOVStepXMLConfigVariantRelationship: its variant and its identifier.
#include "KOVStepXMLConfigVariantRelationship.h"

#include "KOVStepXMLConfigVariant.h"

// Stands between a category and one option while holding just the option's node. The variant is
// made on that same node and the identifier is derived from it, so option "A1" has the link
// "A1_Rel".
HRESULT KOVStepXMLConfigVariantRelationship::GetFlag(void*, bool& flag) {
  flag = false;
  return S_OK;
}

HRESULT KOVStepXMLConfigVariantRelationship::GetVariant(KOVIExchangeConfigVariant_var& variant) {
  variant.Attach(new KOVStepXMLConfigVariant(GetNode()));
  return variant ? S_OK : E_FAIL;
}

HRESULT KOVStepXMLConfigVariantRelationship::GetIdentifier(KOVUnicodeString& id) {
  if (!GetNode()) return E_FAIL;
  id = GetNode()->GetIdentifier() + KOVUnicodeString("_Rel");
  return S_OK;
}
