// KOVStepXMLConfigModelVersion: the version's attributes and the categories assigned to it.
#include "KOVStepXMLConfigModelVersion.h"

#include <vector>

#include "KOVStepXMLConfigVariantClassRelationship.h"

// Presents a node as a version of a configuration model: its attributes come from the shared base,
// and each category assignment below the node is wrapped in a new relationship object at each
// call.
HRESULT KOVStepXMLConfigModelVersion::GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId,
                                                    KOVUnicodeString& description, KOVUnicodeString& name) {
  return ReadAttributes(id, versionId, description, name);
}

HRESULT KOVStepXMLConfigModelVersion::GetVariantClassRelationships(
    KOVListValKOVIExchangeConfigVariantClassRelationship_var& relationships) {
  if (!GetNode()) return E_FAIL;
  std::vector<KOVStepXMLNode*> assignments;
  GetNode()->GetChildren("SpecificationCategoryAssignment", assignments);
  bool appended = false;
  for (KOVStepXMLNode* assignment : assignments) {
    // Null entries are left out: two assignments and one null give two relationships.
    if (!assignment) continue;
    KOVIExchangeConfigVariantClassRelationship_var relationship;
    relationship.Attach(new KOVStepXMLConfigVariantClassRelationship(assignment));
    relationships.Append(relationship);
    appended = true;
  }
  // E_FAIL also stands for a version without assignments, so callers cannot take it as a broken
  // node.
  return appended ? S_OK : E_FAIL;
}
