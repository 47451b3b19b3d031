// KOVStepXMLConfigModel: the model's attributes and its versions.
#include "KOVStepXMLConfigModel.h"

#include <vector>

#include "KOVStepXMLConfigModelVersion.h"
#include "KOVStepXMLServices.h"

// Presents a node as a configuration model: its attributes come from the shared base, and its
// versions are built anew at each call from the node's hierarchy relationships.
HRESULT KOVStepXMLConfigModel::GetAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId,
                                             KOVUnicodeString& description, KOVUnicodeString& name) {
  return ReadAttributes(id, versionId, description, name);
}

HRESULT KOVStepXMLConfigModel::GetVersions(KOVListValKOVIExchangeConfigModelVersion_var& versions) {
  if (!GetNode()) return E_FAIL;
  std::vector<KOVStepXMLNode*> relationships;
  GetNode()->GetChildren("ProductClassRelationship", relationships);
  bool appended = false;
  for (KOVStepXMLNode* relationship : relationships) {
    // A relationship of another type or without a "Related" child is passed over, not an error.
    if (!relationship || !KOVStepXMLServices::Equals(relationship->GetAttribute("RelationType"), "hierarchy")) continue;
    KOVStepXMLNode* related = relationship->GetFirstChild("Related");
    if (!related) continue;
    KOVIExchangeConfigModelVersion_var version;
    version.Attach(new KOVStepXMLConfigModelVersion(related));
    versions.Append(version);
    appended = true;
  }
  // Speaks of this call only: entries already in the list stay and do not count.
  return appended ? S_OK : E_FAIL;
}
