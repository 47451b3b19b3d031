// KOVStepReadReferences: the builder's lookup tables of the PDM readers; the first value of a label is kept.
#include "KOVStepReadReferences.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVStepReadAssignment.h"
#include "KOVStepSdaiAssembly.h"

using R = KOVStepReadAssignment;

// Maps the label of an assigned item to the instance that carries its external identification. The
// values are plain pointers into the model, so the table must not be used once the model is
// deleted.
void KOVStepReadReferences::InitExternalIdMapping(KOVStepSdaiAssembly& builder, DXSdaiModel* model) {
  if (builder.externalIdentificationsBuilt || !model) return;
  // The schema of the file may not define this entity at all; the lookup stops before an extent is
  // asked for.
  if (!model->GetEntityDefinition("APPLIED_EXTERNAL_IDENTIFICATION_ASSIGNMENT")) return;
  DXSdaiAggrInstance* extent = R::Extent(model, "APPLIED_EXTERNAL_IDENTIFICATION_ASSIGNMENT");
  // The flag tells the builder that the table exists: a file without assignments has none.
  if (!extent || extent->GetMemberCount() == 0) return;
  builder.externalIdentificationsBuilt = true;
  // One slot per assignment is a first estimate: an assignment with several items adds several
  // entries, and the table then grows by itself.
  builder.externalIdentifications.reserve(static_cast<size_t>(extent->GetMemberCount()));
  for (int i = 1; i <= extent->GetMemberCount(); ++i) {
    DXSdaiAppInstance* a = extent->GetInstanceMember(i);
    DXSdaiAggrInstance* items = R::Aggregate(a, "ITEMS");
    if (!a || !items) continue;
    KOVUnicodeString assigned;
    R::Text(a, "ASSIGNED_ID", assigned);
    DXSdaiAppInstance* value = nullptr;
    // The assignment's own identifier takes precedence; its SOURCE is consulted when ASSIGNED_ID
    // is empty. With neither, the assignment adds no entry.
    if (!assigned.IsNull()) {
      value = a;
    } else if (DXSdaiAppInstance* source = R::Instance(a, "SOURCE")) {
      KOVUnicodeString id;
      if (R::Text(source, "SOURCE_ID", id) && !id.IsNull()) value = source;
    }
    if (!value) continue;
    // Each item of the assignment gets its own entry with the same value. As emplace leaves an
    // existing key alone, the earlier assignment in the extent wins for an item named twice.
    for (int m = 1; m <= items->GetMemberCount(); ++m)
      if (DXSdaiAppInstance* item = items->GetInstanceMember(m))
        builder.externalIdentifications.emplace(item->GetLabel(), value);
  }
}

void KOVStepReadReferences::InitDocumentReferenceMapping(KOVStepSdaiAssembly& builder, DXSdaiModel* model) {
  if (builder.referencedDocumentsBuilt || !model) return;
  DXSdaiAggrInstance* extent = R::Extent(model, "APPLIED_DOCUMENT_REFERENCE");
  // Without references the flag stays clear: the next lookup tries again.
  if (!extent || extent->GetMemberCount() == 0) return;
  for (int i = 1; i <= extent->GetMemberCount(); ++i) {
    DXSdaiAppInstance* r = extent->GetInstanceMember(i);
    DXSdaiAppInstance* document = R::Instance(r, "ASSIGNED_DOCUMENT");
    DXSdaiAggrInstance* items = R::Aggregate(r, "ITEMS");
    if (!items) continue;
    for (int m = 1; m <= items->GetMemberCount(); ++m)
      if (DXSdaiAppInstance* item = items->GetInstanceMember(m))
        builder.referencedDocuments.emplace(item->GetLabel(), document);
  }
  // Set after the walk, and even if no entry came out of it: from here on a lookup that finds
  // nothing is final.
  builder.referencedDocumentsBuilt = true;
}

void KOVStepReadReferences::InitDocumentEquivalenceMapping(KOVStepSdaiAssembly& builder, DXSdaiModel* model) {
  if (builder.equivalentDocumentsBuilt || !model) return;
  DXSdaiAggrInstance* extent = R::Extent(model, "DOCUMENT_PRODUCT_EQUIVALENCE");
  // As with the document references, an empty extent leaves the flag clear and costs one extent
  // lookup per call.
  if (!extent || extent->GetMemberCount() == 0) return;
  for (int i = 1; i <= extent->GetMemberCount(); ++i) {
    DXSdaiAppInstance* e = extent->GetInstanceMember(i);
    DXSdaiAppInstance* relating = R::Instance(e, "RELATING_DOCUMENT");
    // The key is the document's label and the value the product, so a lookup goes from document to
    // product and not back.
    if (relating) builder.equivalentDocuments.emplace(relating->GetLabel(), R::Instance(e, "RELATED_PRODUCT"));
  }
  builder.equivalentDocumentsBuilt = true;
}
