// KOVStepXMLConfigVariantClassRelationship: the optional flag, the class, and the category's owners and dates.
#include "KOVStepXMLConfigVariantClassRelationship.h"

#include <vector>

#include "KOVStepXMLConfigVariantClass.h"
#include "KOVStepXMLServices.h"

// Answers for an assignment through two nodes: the assignment itself and its category, which the
// constructor looks up once. The optional flag asks the assignment first and then the category,
// while the class, the owners and the dates come from the category alone. The category is null
// when the assignment is null or names none.
KOVStepXMLConfigVariantClassRelationship::KOVStepXMLConfigVariantClassRelationship(KOVStepXMLNode* node)
    : KOVStepXMLBaseObject(node), _category(node ? node->GetFirstChild("AssignedCategory") : nullptr) {}

HRESULT KOVStepXMLConfigVariantClassRelationship::IsOptional(void*, int& optional) {
  // Files state "Mandatory" on the assignment; a category that states it is read when the assignment does not.
  KOVUnicodeString mandatory = GetNode() ? GetNode()->GetAttribute("Mandatory") : KOVUnicodeString();
  // The category counts only when the assignment is silent: an assignment with "True" over a
  // category with "False" gives 0, and one without the attribute gives 1.
  if (mandatory.IsNull() && _category) mandatory = _category->GetAttribute("Mandatory");
  optional = KOVStepXMLServices::Equals(mandatory, "False") ? 1 : 0;
  return S_OK;
}

HRESULT KOVStepXMLConfigVariantClassRelationship::GetVariantClass(KOVIExchangeConfigVariantClass_var& variantClass) {
  variantClass.Attach(new KOVStepXMLConfigVariantClass(_category));
  return variantClass ? S_OK : E_FAIL;
}

HRESULT KOVStepXMLConfigVariantClassRelationship::GetOwnerInformation(KOVListValKOVUnicodeString& names,
                                                                      KOVListValKOVUnicodeString& values) {
  KOVStepXMLNode* container = _category ? _category->GetFirstChild("OOPIOAContainer") : nullptr;
  // A category without this container simply has no owners, so the lists stay unchanged and the
  // call succeeds.
  if (!container) return S_OK;
  std::vector<KOVStepXMLNode*> assignments;
  container->GetChildren("OrganizationOrPersonInOrganizationAssignment", assignments);
  for (KOVStepXMLNode* assignment : assignments) {
    // Assignments in any role other than "Owner" are passed over.
    if (!assignment || !KOVStepXMLServices::Equals(assignment->GetAttribute("Role"), "Owner")) continue;
    KOVStepXMLNode* owner = assignment->GetFirstChild("AssignedPersonOrOrganization");
    if (!owner) continue;
    // Adds to both lists or to neither, so that a name and its value share the same index. An
    // owner with a role but no person or organization adds just the "ROLE" pair.
    auto append = [&](const char* name, const KOVUnicodeString& text) {
      if (text.IsNull()) return;
      names.Append(name);
      values.Append(text);
    };
    append("ROLE", owner->GetAttribute("PersonRole"));
    if (KOVStepXMLNode* person = owner->GetFirstChild("AssociatedPerson"))
      append("PERSON", person->GetAttribute("LastName"));
    if (KOVStepXMLNode* organization = owner->GetFirstChild("AssociatedOrganization"))
      append("ORGANIZATION", organization->GetIdentifier());
  }
  return S_OK;
}

// Both date getters share the base's reader and differ only in the word that selects the date.
HRESULT KOVStepXMLConfigVariantClassRelationship::GetCreationDate(KOVUnicodeString& date) {
  return ReadDateOf(_category, "creation", date);
}

HRESULT KOVStepXMLConfigVariantClassRelationship::GetModificationDate(KOVUnicodeString& date) {
  return ReadDateOf(_category, "update", date);
}
