// KOVStepXMLServices: dates, approvals, owners and the project of an object.
#include "KOVExchangeErr.h"
#include "KOVStepXMLMessage.h"
#include "KOVStepXMLServices.h"

namespace {
// A null node gives an empty list, so the loops over the result need no check of their own.
std::vector<KOVStepXMLNode*> Children(const KOVStepXMLNode* node, const char* tag) {
  std::vector<KOVStepXMLNode*> out;
  if (node) node->GetChildren(tag, out);
  return out;
}

// Every container of the tag: assignments interleaved with other elements form several.
std::vector<KOVStepXMLNode*> Containers(const KOVStepXMLNode* node, const char* containerTag) {
  // Lets a caller pass either the container itself or the object that holds it. The cast is needed
  // because the list carries non-const pointers while the parameter is const.
  if (node && KOVStepXMLServices::Equals(node->GetName(), containerTag))
    return {const_cast<KOVStepXMLNode*>(node)};
  return Children(node, containerTag);
}
}  // namespace

// The first assignment that has the role and a date that parses wins. On failure the caller's date
// keeps its old value, because it is written only just before the successful return.
HRESULT KOVStepXMLServices::ReadDate(KOVStepXMLNode* node, const KOVUnicodeString& role, KOVUnicodeString& date) {
  if (!node) return E_INVALIDARG;
  for (KOVStepXMLNode* container : Containers(node, "DTAContainer")) {
    for (KOVStepXMLNode* assignment : Children(container, "DateTimeAssignment")) {
      if (!Equals(assignment->GetAttribute("Role"), role)) continue;
      const KOVUnicodeString text = assignment->GetAttribute("AssignedDate");
      if (KOVDXUnicodeString(text).ParseISO8601()) {
        date = text;
        return S_OK;
      }
      // A bad date does not end the search: if the first of two assignments with the role fails to
      // parse and the second parses, the first is reported and the second is returned.
      ReportDateNotISO(text, assignment->uid);
    }
  }
  return E_FAIL;
}

void KOVStepXMLServices::ReportDateNotISO(const KOVUnicodeString& text, const KOVUnicodeString& uid) {
  // Without an error channel the message is dropped; the callers' results do not depend on it.
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutUnicodeMessage(KOVStepXMLMessage::Build("KOVStepMsg.Imp.DateTime.NotISO", {text.str()},
                                                        "ERROR! The date \"" + text.str() + "\" of " + uid.str() +
                                                            " is not an ISO 8601 date."),
                               0, 0);
}

HRESULT KOVStepXMLServices::ReadApproval(KOVStepXMLNode* node, KOVUnicodeString& status) {
  if (!node) return E_INVALIDARG;
  const std::vector<KOVStepXMLNode*> containers = Children(node, "APAContainer");
  if (containers.empty()) return E_FAIL;
  for (KOVStepXMLNode* container : containers) {
    for (KOVStepXMLNode* assignment : Children(container, "ApprovalAssignment")) {
      KOVStepXMLNode* approval = assignment->GetFirstChild("AssignedApproval");
      // Approvals with another description are passed over, so a later assignment or container can
      // still supply the status.
      if (!approval || !Equals(approval->GetAttribute("Description"), "disposition")) continue;
      KOVStepXMLNode* classNode = approval->GetFirstChild("Class");
      // The class has precedence: the attribute is read only when there is no class node, not when
      // the class node has an empty identifier.
      KOVUnicodeString text = classNode ? classNode->GetIdentifier() : approval->GetAttribute("Status");
      // Only these three texts are translated, in any letter case: "Approved" becomes "RELEASED".
      // Any other text, even an empty one, is handed on unchanged with S_OK.
      if (Equals(text, "in progress"))
        text = "IN_WORK";
      else if (Equals(text, "approved"))
        text = "RELEASED";
      else if (Equals(text, "not approved"))
        text = "REJECTED";
      status = text;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT KOVStepXMLServices::ReadOwners(KOVStepXMLNode* node, std::vector<KOVStepXMLOwnerRecord>& owners) {
  // Cleared before the null check, so the caller never keeps owners of an earlier object, whatever
  // is returned.
  owners.clear();
  if (!node) return E_INVALIDARG;
  for (KOVStepXMLNode* container : Children(node, "OOPIOAContainer")) {
    for (KOVStepXMLNode* assignment : Children(container, "OrganizationOrPersonInOrganizationAssignment")) {
      if (!Equals(assignment->GetAttribute("Role"), "owner")) continue;
      KOVStepXMLNode* assigned = assignment->GetFirstChild("AssignedPersonOrOrganization");
      if (!assigned) continue;
      KOVStepXMLOwnerRecord owner;
      owner.personRole = assigned->GetAttribute("PersonRole");
      if (KOVStepXMLNode* person = assigned->GetFirstChild("AssociatedPerson")) {
        owner.person = person->GetIdentifier();
        // The last name stands in only when the person has no identifier.
        if (owner.person.IsNull()) owner.person = person->GetAttribute("LastName");
      }
      if (KOVStepXMLNode* organization = assigned->GetFirstChild("AssociatedOrganization"))
        owner.organization = organization->GetIdentifier();
      // The record is kept even if person and organization are both empty, so S_OK does not
      // promise a name.
      owners.push_back(std::move(owner));
    }
  }
  return owners.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLServices::ReadProject(KOVStepXMLNode* node, KOVUnicodeString& project) {
  // Unlike ReadDate and ReadApproval, this empties the result first, so a failure leaves no old
  // project behind.
  project = KOVUnicodeString();
  KOVStepXMLPropertyGroups groups;
  if (FAILED(ReadPropertyValueAssignments(node, "system property", groups))) return E_FAIL;
  // Only assignments without an "Id" are searched; a "Project" property in a group with an id is
  // not found.
  auto group = groups.find(KOVDXUnicodeString());
  if (group == groups.end()) return E_FAIL;
  // The group is a set, so among several "Project" properties the first in the sort order of
  // KOVDXProperty wins, not the first in the file.
  for (const KOVDXProperty& property : group->second) {
    if (!Equals(property.GetName(), "Project")) continue;
    project = property.GetValue();
    return S_OK;
  }
  return E_FAIL;
}
