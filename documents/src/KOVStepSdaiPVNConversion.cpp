// KOVStepSdaiPVN: the conversion of a document's tessellated PMI by the host's light annotation component.
#include "KOVComponentRegistry.h"
#include "KOVIVURNVXQLightCreation.h"
#include "KOVReport.h"
#include "KOVStepSdaiPVN.h"

// Asks the document for its tessellated annotation representation and has the light creation
// component convert it into target. Each missing piece ends the call with its own failure code,
// before anything is reported.
HRESULT KOVStepSdaiPVN::ConvertTessellatedAnnotationToZ5(const KOVIExchangeInputDocument_var& document,
                                                         KOVBaseUnknown*& target) {
  if (!document) return E_INVALIDARG;
  KOVIExchangeRepresentation_var representation;
  HRESULT answer =
      document->GetRepresentation(KOVUnicodeString("3dTessellatedAnnotationRepresentation"), representation);
  if (FAILED(answer)) return answer;
  // A document that answers without a representation has converted nothing: that is no success.
  if (!representation) return E_FAIL;
  KOVIExchangeTessellatedAnnotationRepresentation_var annotations(representation);
  if (!annotations) return E_NOINTERFACE;
  KOVIVURNVXQLightCreation_var creation;
  answer = KOVInstantiateComponent("KOVVURNVXQLightCreation", KOVIVURNVXQLightCreation::ClassIID(), creation.Out());
  if (FAILED(answer)) return answer;
  if (!creation) return E_FAIL;
  answer = creation->ConvertTessellatedAnnotation(annotations.get(), target);
  // The counts come from this table's own earlier reading, not from the conversion, and are
  // reported even when the conversion failed.
  if (KOVReport* report = StaticReport()) {
    if (PmiCount != 0) report->PutReport(KOVUnicodeString("ANNOTATION_OCCURRENCE"), 1, PmiCount);
    if (RejectedCount != 0) report->PutReport(KOVUnicodeString("ANNOTATION_OCCURRENCE"), 6, RejectedCount);
    // What is neither PMI nor the placeholder is a draughting model: 6 records with 3 PMI leave 2.
    // An empty table would give -1, hence the test on RecordCount.
    if (const int models = RecordCount - PmiCount - 1; RecordCount > 0 && models != 0)
      report->PutReport(KOVUnicodeString("DRAUGHTING_MODEL"), 1, models);
  }
  return answer;
}
