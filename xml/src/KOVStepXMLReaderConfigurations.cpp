// KOVStepXMLReader: the end-of-document steps that build the configuration, advanced-filter and alternates
// representations.
#include <algorithm>
#include <unordered_set>

#include "KOVEnvironment.h"
#include "KOVStepXMLAdvFilterRepresentation.h"
#include "KOVStepXMLAlternateProductRepresentation.h"
#include "KOVStepXMLConfigRepresentation.h"
#include "KOVStepXMLReader.h"
#include "KOVStepXMLServices.h"

namespace {

// A node referenced again is filed again under its key: each node counts once, where it first came.
std::vector<KOVStepXMLNode*> Distinct(const std::vector<KOVStepXMLNode*>& nodes) {
  std::vector<KOVStepXMLNode*> out;
  std::unordered_set<const KOVStepXMLNode*> seen;
  for (KOVStepXMLNode* node : nodes)
    if (node && seen.insert(node).second) out.push_back(node);
  return out;
}

}  // namespace

void KOVStepXMLReader::BuildConfigurationRepresentation() {
  std::vector<KOVStepXMLNode*> concepts = Distinct(_tracked["ProductConcept"]);
  if (concepts.empty()) return;
  // The model is the concept that no "hierarchy" relationship makes a version of another.
  for (KOVStepXMLNode* relationship : _tracked["ProductClassRelationship"]) {
    if (!relationship || !KOVStepXMLServices::Equals(relationship->GetAttribute("RelationType"), "hierarchy")) continue;
    KOVStepXMLNode* related = relationship->GetFirstChild("Related");
    concepts.erase(std::remove(concepts.begin(), concepts.end(), related), concepts.end());
  }
  KOVVar<KOVStepXMLConfigRepresentation> configuration;
  configuration.Attach(new KOVStepXMLConfigRepresentation());
  if (!concepts.empty()) {
    KOVStepXMLNode* productConcept = concepts.front();
    // Effectivities that name no context take this concept's.
    if (_root) _root->AddChild("ProductConcept", productConcept, 1);
    configuration->Init(productConcept);
  }
  _representations.Append(
      KOVIExchangeRepresentation_var(static_cast<KOVIExchangeRepresentation*>(configuration.get())));
}

void KOVStepXMLReader::BuildAdvancedFilterRepresentation() {
  auto tracked = _tracked.find("ProductConfiguration");
  if (tracked == _tracked.end()) return;
  const std::vector<KOVStepXMLNode*> configurations = Distinct(tracked->second);
  KOVVar<KOVStepXMLAdvFilterRepresentation> filters;
  filters.Attach(new KOVStepXMLAdvFilterRepresentation());
  if (FAILED(filters->Init(&configurations))) return;
  _representations.Append(KOVIExchangeRepresentation_var(static_cast<KOVIExchangeRepresentation*>(filters.get())));
}

void KOVStepXMLReader::BuildAlternatesRepresentation() {
  if (!KOVDXEnvironmentVariable::HasBeenSet("STEPPDM_Alternate")) return;
  const std::vector<KOVStepXMLNode*> parts = Distinct(_tracked["PartRelationshipAlternatePartRelationship"]);
  const std::vector<KOVStepXMLNode*> versions = Distinct(_tracked["PartVersionRelationship"]);
  const std::vector<KOVStepXMLNode*> occurrences = Distinct(_tracked["AssemblyOccurrenceRelationshipSubstitution"]);
  const std::vector<KOVStepXMLNode*> views = Distinct(_tracked["AssemblyViewRelationshipSubstitution"]);
  if (parts.empty() && versions.empty() && occurrences.empty() && views.empty()) return;
  KOVVar<KOVStepXMLAlternateProductRepresentation> alternates;
  alternates.Attach(new KOVStepXMLAlternateProductRepresentation());
  alternates->ReadAlternatePartRelationships(parts);
  alternates->ReadAlternatePartVersionRelationships(versions);
  alternates->ReadOccurrenceSubstitutions(occurrences);
  alternates->ReadViewSubstitutions(views);
  // A part version that stands as the specified reference of an alternate is no root of its own.
  std::vector<KOVStepXMLNode*> specified;
  alternates->GetSpecifiedReferenceAlternates(specified);
  for (KOVStepXMLNode* node : specified) std::erase(_roots, node);
  _representations.Append(KOVIExchangeRepresentation_var(static_cast<KOVIExchangeRepresentation*>(alternates.get())));
}
