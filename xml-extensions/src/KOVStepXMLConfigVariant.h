// KOVStepXMLConfigVariant: one option of a category, presented as a variant.
#pragma once
#include "KOVIExchangeConfigVariant.h"
#include "KOVStepXMLBaseObject.h"

// Puts the variant interface over the common node base and adds no state of its own, so every
// answer comes from the node passed in.
class KOVStepXMLConfigVariant : public KOVStepXMLBaseObject, public KOVIExchangeConfigVariant {
  KOV_EXTENDS(KOVStepXMLConfigVariant, KOVStepXMLBaseObject, KOVIExchangeConfigVariant)
 public:
  explicit KOVStepXMLConfigVariant(KOVStepXMLNode* node) : KOVStepXMLBaseObject(node) {}

  HRESULT GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                        KOVUnicodeString& name, KOVUnicodeString& unused) override;
  HRESULT GetIdentifier(KOVUnicodeString& id) override;

 protected:
  // Protected, so a variant cannot be a local object or be deleted directly by its users.
  ~KOVStepXMLConfigVariant() override = default;
};
