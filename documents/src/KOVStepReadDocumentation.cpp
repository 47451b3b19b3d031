// KOVStepReadDocumentation: reads the document property of the documents associated with a formation.
#include "KOVStepReadDocumentation.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVStepReadAssignment.h"

using R = KOVStepReadAssignment;

namespace {
// Two steps link a representation to a document: its DEFINITION must be a property named "document
// property", and the DEFINITION of that property must be the very same instance as the document,
// compared by pointer.
bool Matches(DXSdaiAppInstance* pdr, DXSdaiAppInstance* document) {
  DXSdaiAppInstance* def = R::Instance(pdr, "DEFINITION");
  KOVUnicodeString name;
  return def && R::Text(def, "NAME", name) && name == KOVUnicodeString("document property") &&
         R::Instance(def, "DEFINITION") == document;
}
}  // namespace

int KOVStepReadDocumentation::GetDocumentationInfo(DXSdaiModel* model, DXSdaiAppInstance* formation,
                                                   DXSdaiAppInstance*& item) {
  if (!model || !formation) return 0;
  DXSdaiAggrInstance* defs = R::Extent(model, "PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS");
  if (!defs) return 0;
  DXSdaiAppInstance* definition = nullptr;
  // The loop condition stops at the first definition of this formation; further definitions of it
  // are not consulted.
  for (int i = 1; i <= defs->GetMemberCount() && !definition; ++i) {
    DXSdaiAppInstance* d = defs->GetInstanceMember(i);
    if (!d) return 0;
    if (R::Instance(d, "FORMATION") == formation) definition = d;
  }
  if (!definition) return 0;
  DXSdaiAggrInstance* documents = R::Aggregate(definition, "DOCUMENTATION_IDS");
  if (!documents) return 0;
  DXSdaiAggrInstance* pdrs = R::Extent(model, "PROPERTY_DEFINITION_REPRESENTATION");
  if (!pdrs) return 0;

  // Once a match is held, a later document's walk ends at its first representation that does not match.
  DXSdaiAppInstance* match = nullptr;
  for (int d = 1; d <= documents->GetMemberCount(); ++d) {
    DXSdaiAppInstance* document = documents->GetInstanceMember(d);
    for (int i = 1; i <= pdrs->GetMemberCount(); ++i) {
      DXSdaiAppInstance* pdr = pdrs->GetInstanceMember(i);
      if (!pdr) return 0;
      if (Matches(pdr, document)) {
        // A later document replaces the match only if its representation comes first in the
        // extent. With representations B, A and documents a, b, document a takes A, then b meets B
        // at once and B wins; with the order A, B, document b stops at A and A stays.
        match = pdr;
        break;
      }
      if (match) break;
    }
  }
  if (!match) return 0;
  DXSdaiAppInstance* used = R::Instance(match, "USED_REPRESENTATION");
  if (!used) return 0;
  DXSdaiAggrInstance* items = R::Aggregate(used, "ITEMS");
  // The count is tested before member 1 is read, as an empty ITEMS has no first member.
  if (!items || items->GetMemberCount() < 1) return 0;
  item = items->GetInstanceMember(1);
  return item ? 1 : 0;
}
