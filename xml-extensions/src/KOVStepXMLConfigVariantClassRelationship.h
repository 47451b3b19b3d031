// KOVStepXMLConfigVariantClassRelationship: a version's use of a category of options (an assignment in the file).
#pragma once
#include "KOVIExchangeConfigVariantClassRelationship.h"
#include "KOVStepXMLBaseObject.h"

// Owners and dates are those of the assigned category.
class KOVStepXMLConfigVariantClassRelationship : public KOVStepXMLBaseObject,
                                                 public KOVIExchangeConfigVariantClassRelationship {
  KOV_EXTENDS(KOVStepXMLConfigVariantClassRelationship, KOVStepXMLBaseObject,
              KOVIExchangeConfigVariantClassRelationship)
 public:
  explicit KOVStepXMLConfigVariantClassRelationship(KOVStepXMLNode* node);

  // 1 when "Mandatory" is false: the assignment's own, else the category's; 0 when neither says so.
  HRESULT IsOptional(void* item, int& optional) override;
  // A new class on the assigned category (a class without node when the assignment names none).
  HRESULT GetVariantClass(KOVIExchangeConfigVariantClass_var& variantClass) override;

  // Appends ("ROLE", person role), ("PERSON", last name), ("ORGANIZATION", identifier) for each owner of the
  // category; always S_OK.
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetCreationDate(KOVUnicodeString& date) override;
  HRESULT GetModificationDate(KOVUnicodeString& date) override;

  KOVStepXMLNode* GetAssignedCategory() const { return _category; }

 protected:
  ~KOVStepXMLConfigVariantClassRelationship() override = default;

 private:
  KOVStepXMLNode* _category = nullptr;
};
