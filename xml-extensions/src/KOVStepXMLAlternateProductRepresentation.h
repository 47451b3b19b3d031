// KOVStepXMLAlternateProductRepresentation: "AlternateProductRepresentation": the alternates and substitutions of
// an AP242 XML file, one record per base part version.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "KOVIExchangeAlternateProductRepresentation.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVStepXMLAlternateProduct.h"
#include "KOVStepXMLNode.h"

// The readers take the relationships of one kind in document order. A relationship that cannot be used is
// reported and skipped: they always answer S_OK.
class KOVStepXMLAlternateProductRepresentation : public KOVIExchangeRepresentation,
                                                 public KOVIExchangeAlternateProductRepresentation {
  KOV_IMPLEMENTS(KOVStepXMLAlternateProductRepresentation, KOVIExchangeRepresentation,
                 KOVIExchangeAlternateProductRepresentation)
 public:
  KOVStepXMLAlternateProductRepresentation() = default;

  // "PartRelationship" nodes typed "AlternatePartRelationship": every version of the part against every version
  // of the related part.
  HRESULT ReadAlternatePartRelationships(const std::vector<KOVStepXMLNode*>& relationships);
  // "PartVersionRelationship" nodes of the relation type "alternative".
  HRESULT ReadAlternatePartVersionRelationships(const std::vector<KOVStepXMLNode*>& relationships);
  // "AssemblyOccurrenceRelationshipSubstitution" nodes: one occurrence replaced by another of the same assembly.
  HRESULT ReadOccurrenceSubstitutions(const std::vector<KOVStepXMLNode*>& substitutions);
  // "AssemblyViewRelationshipSubstitution" nodes: a part replaced at each of its occurrences in one assembly view.
  HRESULT ReadViewSubstitutions(const std::vector<KOVStepXMLNode*>& substitutions);
  // The alternates whose view is classified "specified reference", once per recording.
  HRESULT GetSpecifiedReferenceAlternates(std::vector<KOVStepXMLNode*>& alternates) const;

  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;
  // The records in the order their base part versions were first met.
  HRESULT GetAlternateProducts(std::vector<KOVIExchangeAlternateProduct_var>& products) override;

 protected:
  ~KOVStepXMLAlternateProductRepresentation() override = default;

 private:
  // The record of the base part version, made when first asked; null for a null node.
  KOVStepXMLAlternateProduct* GetOrCreateAlternateProduct(KOVStepXMLNode* base);
  HRESULT AddAlternate(KOVStepXMLNode* relationship, KOVStepXMLNode* base, KOVStepXMLNode* alternate);
  // Records the substitute of the replaced part version in the assembly, at the occurrence it replaces.
  void AddSubstitution(KOVStepXMLNode* replaced, KOVStepXMLNode* substitute, KOVStepXMLNode* assembly,
                       KOVStepXMLNode* occurrence);
  void NoteSpecifiedReference(KOVStepXMLNode* alternate);
  // The report's line and the user's message of one problem or step.
  static void Report(const std::string& label, int severity, const char* key,
                     const std::vector<std::string>& parameters);

  std::vector<KOVVar<KOVStepXMLAlternateProduct>> _records;
  std::unordered_map<std::string, size_t> _recordIndex;  // unique id of the base part version -> its record
  std::vector<KOVStepXMLNode*> _specifiedReferences;
};
