// KOVStepXMLConfigVariantRelationship: the link from a category to one of its option nodes.
#pragma once
#include "KOVIExchangeConfigVariantRelationship.h"
#include "KOVStepXMLBaseObject.h"

class KOVStepXMLConfigVariantRelationship : public KOVStepXMLBaseObject, public KOVIExchangeConfigVariantRelationship {
  KOV_EXTENDS(KOVStepXMLConfigVariantRelationship, KOVStepXMLBaseObject, KOVIExchangeConfigVariantRelationship)
 public:
  explicit KOVStepXMLConfigVariantRelationship(KOVStepXMLNode* node) : KOVStepXMLBaseObject(node) {}

  // Always false.
  HRESULT GetFlag(void* item, bool& flag) override;
  // A new variant on the same option.
  HRESULT GetVariant(KOVIExchangeConfigVariant_var& variant) override;
  // The option's identifier followed by "_Rel".
  HRESULT GetIdentifier(KOVUnicodeString& id) override;

 protected:
  ~KOVStepXMLConfigVariantRelationship() override = default;
};
