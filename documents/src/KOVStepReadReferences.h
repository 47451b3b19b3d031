// KOVStepReadReferences: fills the builder's lookup tables of external identifications, document references and
// document equivalences, once each, on first use.
#pragma once

class DXSdaiModel;
class KOVStepSdaiAssembly;

class KOVStepReadReferences {
 public:
  // Item label -> the assignment with an ASSIGNED_ID, else its EXTERNAL_SOURCE with a SOURCE_ID.
  static void InitExternalIdMapping(KOVStepSdaiAssembly& builder, DXSdaiModel* model);
  // Item label -> the ASSIGNED_DOCUMENT of an APPLIED_DOCUMENT_REFERENCE.
  static void InitDocumentReferenceMapping(KOVStepSdaiAssembly& builder, DXSdaiModel* model);
  // RELATING_DOCUMENT label -> RELATED_PRODUCT of a DOCUMENT_PRODUCT_EQUIVALENCE.
  static void InitDocumentEquivalenceMapping(KOVStepSdaiAssembly& builder, DXSdaiModel* model);
};
