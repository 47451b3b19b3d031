// KOVStepReadPersonAndOrganization: the owner of a product's formation from its person-and-organisation assignment.
#include "KOVStepReadPersonAndOrganization.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVStepReadAssignment.h"

using R = KOVStepReadAssignment;

// Finds the first assignment whose ITEMS hold the formation and copies its names into the outputs.
// The result tells that such an assignment exists, not that the three texts were filled, so
// callers should set them beforehand.
int KOVStepReadPersonAndOrganization::GetPersonAndOrganization(DXSdaiModel* model, DXSdaiAppInstance* productDefinition,
                                                               KOVUnicodeString& person, KOVUnicodeString& role,
                                                               KOVUnicodeString& organization) {
  if (!model || !productDefinition) return 0;
  DXSdaiAppInstance* formation = R::Formation(productDefinition);
  if (!formation) return 0;
  DXSdaiAggrInstance* extent = R::Extent(model, "APPLIED_PERSON_AND_ORGANIZATION_ASSIGNMENT");
  if (!extent) return 0;
  for (int i = 1; i <= extent->GetMemberCount(); ++i) {
    DXSdaiAppInstance* a = extent->GetInstanceMember(i);
    if (!a) return 0;
    DXSdaiAggrInstance* items = R::Aggregate(a, "ITEMS");
    if (!items) return 0;
    // An assignment made to other items is skipped, whereas a missing member, ITEMS or
    // person-and-organisation ends the whole search with 0.
    if (!R::Holds(items, formation)) continue;
    DXSdaiAppInstance* po = R::Instance(a, "ASSIGNED_PERSON_AND_ORGANIZATION");
    if (!po) return 0;
    // Organisation and role are read under the person: without THE_PERSON none of the three
    // outputs is written, yet the result is still 1.
    if (DXSdaiAppInstance* who = R::Instance(po, "THE_PERSON")) {
      R::Text(who, "ID", person);
      if (DXSdaiAppInstance* org = R::Instance(po, "THE_ORGANIZATION")) R::Text(org, "NAME", organization);
      if (DXSdaiAppInstance* r = R::Instance(a, "ROLE")) R::Text(r, "NAME", role);
    }
    return 1;
  }
  return 0;
}
