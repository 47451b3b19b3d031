// KOVStepXMLConfigVariantRelationship: the link from a category to one of its "Specification" nodes.
#pragma once
#include "KOVIExchangeConfigVariantRelationship.h"
#include "KOVStepXMLBaseObject.h"

class KOVStepXMLConfigVariantRelationship : public KOVStepXMLBaseObject, public KOVIExchangeConfigVariantRelationship {
  KOV_EXTENDS(KOVStepXMLConfigVariantRelationship, KOVStepXMLBaseObject, KOVIExchangeConfigVariantRelationship)
 public:
  explicit KOVStepXMLConfigVariantRelationship(KOVStepXMLNode* node) : KOVStepXMLBaseObject(node) {}

  // Always false.
  HRESULT GetFlag(void* item, bool& flag) override;
  // A new variant on the same specification.
  HRESULT GetVariant(KOVIExchangeConfigVariant_var& variant) override;
  // The specification's identifier followed by "_Rel".
  HRESULT GetIdentifier(KOVUnicodeString& id) override;

 protected:
  ~KOVStepXMLConfigVariantRelationship() override = default;
};
