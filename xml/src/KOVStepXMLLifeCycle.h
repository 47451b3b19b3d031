// KOVStepXMLLifeCycle: the PDM answers that XML products, instances and documents share, read from their nodes.
#pragma once
#include "KOVListValKOVUnicodeString.h"
#include "KOVStepXMLNode.h"
#include "KOVTypes.h"

// The version node is a "PartVersion" or a "DocumentVersion"; its master is the "Part" or "Document" that owns it.
class KOVStepXMLLifeCycle {
 public:
  KOVStepXMLLifeCycle() = delete;

  // The context of the internal-mapping identifiers.
  static const char* MappingContext();

  // Appends ("Role", "Person", "Organization") per owner of the version, then ("Project", ...) when the holder
  // (may be null) names one.
  static void AppendOwners(KOVStepXMLNode* version, KOVStepXMLNode* projectHolder, KOVListValKOVUnicodeString& names,
                           KOVListValKOVUnicodeString& values);

  // The typed properties of that category assigned to the holder without a group name: the lists are replaced
  // when there is at least one. The reader's result.
  static HRESULT ReadAttributes(KOVStepXMLNode* holder, const char* category, KOVListValKOVUnicodeString& names,
                                KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& types);
  static HRESULT ReadAttributes(KOVStepXMLNode* holder, const char* category, KOVListValKOVUnicodeString& names,
                                KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& types,
                                KOVListValKOVUnicodeString& valuesWithUnit, KOVListValKOVUnicodeString& unitNames);

  // Appends the version's identifiers (S_OK), or the version's own identifier with the master's role and id
  // (S_FALSE). With the import-as-new suffix set, each value, or the context where it names one of the master's
  // ids, gets the suffix. With a mapping, the master's unique id follows as the internal-mapping identifier.
  static HRESULT VersionIdentifiers(KOVStepXMLNode* version, KOVStepXMLNode* master, bool withMapping,
                                    KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                    KOVListValKOVUnicodeString& contexts);
  // Appends the master's identifiers (S_OK), or its identifier in the file's exchange context (S_FALSE); with
  // the import-as-new suffix set, every value gets it.
  static HRESULT ProductIdentifiers(KOVStepXMLNode* master, KOVStepXMLNode* root, KOVListValKOVUnicodeString& values,
                                    KOVListValKOVUnicodeString& roles, KOVListValKOVUnicodeString& contexts);

  // The rank of a version id: its part before the first "." as a number, or its capital letters counted in base 26
  // (A 1, Z 26, AA 27); at least 1. E_FAIL, rank 1, for an empty id.
  static HRESULT VersionRank(const KOVUnicodeString& id, int& rank);

  // Appends ("ImportMode", mode) whatever the reader answered; its result.
  static HRESULT AppendImportMode(KOVStepXMLNode* holder, KOVListValKOVUnicodeString& names,
                                  KOVListValKOVUnicodeString& values);
};
