// KOVStepXMLReader: the annotation set representation among the representations built at the end of the document.
#include "KOVEnvironment.h"
#include "KOVStepXMLAnnotationSetRepresentation.h"
#include "KOVStepXMLReader.h"

// With its environment variable set, copies the tracked nodes of three keys into a table and
// appends a representation built from it, unless Init refuses the table.
void KOVStepXMLReader::BuildAnnotationSetRepresentation() {
  if (!KOVDXEnvironmentVariable::HasBeenSet("KOVDXSTEPXML_AssemblyPMI")) return;
  KOVStepXMLAnnotationSetRepresentation::TypeTable table;
  for (const char* key : {"Part", "GeometricDimension", "GeometricTolerance"}) {
    table.emplace_back(KOVDXUnicodeString(key), std::vector<KOVStepXMLNode*>());
    // The result is ignored: an untracked key still keeps its row, so Init gets three rows in this
    // order.
    GetTrackedList(key, table.back().second);
  }
  KOVVar<KOVStepXMLAnnotationSetRepresentation> representation;
  representation.Attach(new KOVStepXMLAnnotationSetRepresentation());
  if (FAILED(representation->Init(&table))) return;
  _representations.Append(
      KOVIExchangeRepresentation_var(static_cast<KOVIExchangeRepresentation*>(representation.get())));
}
