// KOVStepReadApproval: the approval of a product's formation, read from its assignment.
#include "KOVStepReadApproval.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVStepReadAssignment.h"

using R = KOVStepReadAssignment;

namespace {
// The first assignment whose ITEMS hold the formation; a missing entry or ITEMS ends the walk.
DXSdaiAppInstance* FindAssignment(DXSdaiAggrInstance* extent, DXSdaiAppInstance* formation) {
  if (!extent) return nullptr;
  // SDAI aggregates count from 1, so the last member is at GetMemberCount() itself.
  for (int i = 1; i <= extent->GetMemberCount(); ++i) {
    DXSdaiAppInstance* a = extent->GetInstanceMember(i);
    if (!a) return nullptr;
    DXSdaiAggrInstance* items = R::Aggregate(a, "ITEMS");
    if (!items) return nullptr;
    // A null formation is never held, so a product definition without FORMATION walks on and ends
    // with null.
    if (R::Holds(items, formation)) return a;
  }
  return nullptr;
}
}  // namespace

int KOVStepReadApproval::FindApproval(DXSdaiModel* model, DXSdaiAppInstance* productDefinition,
                                      DXSdaiAppInstance*& approval) {
  if (!model || !productDefinition) return 0;
  DXSdaiAppInstance* a =
      FindAssignment(R::Extent(model, "APPLIED_APPROVAL_ASSIGNMENT"), R::Formation(productDefinition));
  if (!a) return 0;
  // The return of 1 tells that an assignment was found; the approval itself is null when
  // ASSIGNED_APPROVAL is unset, so callers test it too.
  approval = R::Instance(a, "ASSIGNED_APPROVAL");
  return 1;
}

int KOVStepReadApproval::GetApprovalInformation(DXSdaiModel* model, DXSdaiAppInstance* productDefinition,
                                                KOVUnicodeString& status, KOVUnicodeString& role,
                                                KOVUnicodeString& level, KOVUnicodeString& approver) {
  if (!model || !productDefinition) return 0;
  DXSdaiAppInstance* a =
      FindAssignment(R::Extent(model, "APPLIED_APPROVAL_ASSIGNMENT"), R::Formation(productDefinition));
  if (!a) return 0;
  DXSdaiAppInstance* approval = R::Instance(a, "ASSIGNED_APPROVAL");
  if (!approval) return 0;
  // Read before the status is checked, so a return of 0 can still leave level filled.
  R::Text(approval, "LEVEL", level);
  DXSdaiAppInstance* st = R::Instance(approval, "STATUS");
  if (!st) return 0;
  R::Text(st, "NAME", status);

  DXSdaiAggrInstance* links = R::Extent(model, "APPROVAL_PERSON_ORGANIZATION");
  // From here on the answer is 1 whatever happens, because the approval and its status instance
  // are known and the person link only adds role and approver.
  if (!links) return 1;
  for (int i = 1; i <= links->GetMemberCount(); ++i) {
    DXSdaiAppInstance* link = links->GetInstanceMember(i);
    if (!link) return 1;
    // Links of other approvals are passed over. The first one that matches decides: with three
    // links where the second and third match, only the second is read.
    if (R::Instance(link, "AUTHORIZED_APPROVAL") != approval) continue;
    DXSdaiAppInstance* r = R::Instance(link, "ROLE");
    // The approver is read only inside this branch, so a link without a ROLE leaves both role and
    // approver unchanged.
    if (r) {
      R::Text(r, "ROLE", role);
      DXSdaiAppInstance* who = R::Instance(link, "PERSON_ORGANIZATION");
      // A person paired with an organization has its ID one step further, on THE_PERSON; any other
      // choice is asked for ID directly.
      if (who && who->IsKindOf("PERSON_AND_ORGANIZATION")) who = R::Instance(who, "THE_PERSON");
      if (who) R::Text(who, "ID", approver);
    }
    return 1;
  }
  return 1;
}
