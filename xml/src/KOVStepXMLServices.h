// KOVStepXMLServices: stateless readers of the recurring AP242 XML patterns of the node tree, and their records.
#pragma once
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "KOVDXProperty.h"
#include "KOVDXUnicodeString.h"
#include "KOVIExchangeEffectivityElement.h"
#include "KOVStepXMLNode.h"
#include "KOVTypes.h"

// One accepted "Identifier": its id, its role, its context and the element name of its context node.
struct KOVStepXMLIdentifierRecord {
  KOVUnicodeString id;
  KOVUnicodeString role;
  KOVUnicodeString context;
  KOVUnicodeString contextKind;
};

// One classification: the classifying class (never empty) and the kind of classification.
struct KOVStepXMLClassificationRecord {
  KOVUnicodeString classText;
  KOVUnicodeString classification;
};

// One owner of an object: the person's role, the person and the organization.
struct KOVStepXMLOwnerRecord {
  KOVUnicodeString personRole;
  KOVUnicodeString person;
  KOVUnicodeString organization;
};

// Property records grouped by the "Id" of their assignment; assignments without one form the group "".
using KOVStepXMLPropertyGroups = std::map<KOVDXUnicodeString, std::set<KOVDXProperty>>;

class KOVStepXMLServices {
 public:
  KOVStepXMLServices() = delete;

  // Texts compare as the platform does: equal when they differ at most in letter case.
  static bool Equals(const KOVUnicodeString& a, const KOVUnicodeString& b);

  // --- paths, identifiers and classifications -------------------------------------------------------------
  // Follows the first child of each tag in turn. E_INVALIDARG (node untouched) for an empty path.
  static HRESULT GetNodeByPath(KOVStepXMLNode* start, const std::vector<KOVDXUnicodeString>& path,
                               KOVStepXMLNode*& node);
  // The same for a path written out where it is used: its names are never copied.
  static HRESULT GetNodeByPath(KOVStepXMLNode* start, std::initializer_list<std::string_view> path,
                               KOVStepXMLNode*& node);
  // E_UNEXPECTED at a second identifier of an already used role, the records before it kept.
  static HRESULT ReadIdentifiers(KOVStepXMLNode* node, std::vector<KOVStepXMLIdentifierRecord>& records,
                                 const KOVUnicodeString& defaultRole, const KOVUnicodeString& defaultContext);
  static HRESULT ReadIdentification(KOVStepXMLNode* node, KOVUnicodeString& role, KOVUnicodeString& id);
  static HRESULT ReadIdentifierWithIdentifierContext(KOVStepXMLNode* node, KOVUnicodeString& id);
  static HRESULT ReadIdentifierValue(KOVStepXMLNode* node, const KOVUnicodeString& attributeName,
                                     KOVUnicodeString& value);
  static HRESULT ReadIdentifierIds(KOVStepXMLNode* node, std::multiset<KOVUnicodeString>& ids);
  static HRESULT ReadExchangeContextId(KOVStepXMLNode* node, KOVUnicodeString& id);
  static HRESULT ReadClassifications(KOVStepXMLNode* node, std::vector<KOVStepXMLClassificationRecord>& records);
  static bool IsClassifiedAs(KOVStepXMLNode* node, const KOVUnicodeString& classText);
  static HRESULT ReadCustomizedType(KOVStepXMLNode* node, KOVUnicodeString& type);
  // "full", or "reference" and "partial_structure" when incremental import is enabled (E_UNEXPECTED otherwise).
  static HRESULT ReadImportMode(KOVStepXMLNode* node, KOVUnicodeString& mode);

  // --- property values --------------------------------------------------------------------------------------
  static HRESULT ReadPropertyValueAssignments(KOVStepXMLNode* node, const KOVUnicodeString& propertyTypeFilter,
                                              KOVStepXMLPropertyGroups& groups);
  static HRESULT ReadListPropertyValue(KOVStepXMLNode* node, KOVDXProperty& property);
  static HRESULT ReadPropertyValueWithUnit(KOVStepXMLNode* node, KOVDXProperty& property);
  static HRESULT ReadTypedPropertyValue(KOVStepXMLNode* node, KOVDXProperty& property);
  static HRESULT ReadStringPropertyValue(KOVStepXMLNode* node, KOVDXProperty& property);
  static bool IsIntegerText(const KOVUnicodeString& text);
  static bool IsRealText(const KOVUnicodeString& text);
  static HRESULT ReadPropertyValueNodes(KOVStepXMLNode* node, std::vector<KOVStepXMLNode*>& values);
  static HRESULT ReadPropertyDefinitions(KOVStepXMLNode* node, const KOVUnicodeString& propertyType,
                                         std::map<KOVUnicodeString, KOVUnicodeString>& definitions);
  static HRESULT ReadValidationProperties(KOVStepXMLNode* node, std::map<int, KOVUnicodeString>& numbers);

  // --- units and SI prefixes --------------------------------------------------------------------------------
  using Conversion = double (*)(const KOVUnicodeString& prefix, double value);
  struct UnitRow {
    const char* quantity;
    Conversion convert;
  };
  // The factor that turns a value with the from prefix into the same value with the to prefix; 1.0 when
  // either prefix is unknown.
  static double GetPrefixFactor(const KOVUnicodeString& from, const KOVUnicodeString& to);
  static HRESULT ReadUnitPrefix(KOVStepXMLNode* const& node, const KOVUnicodeString& unitName,
                                KOVUnicodeString& prefix);
  static double ConvertLinear(const KOVUnicodeString& prefix, double value);
  static double ConvertArea(const KOVUnicodeString& prefix, double value);
  static double ConvertVolume(const KOVUnicodeString& prefix, double value);
  // Grams with any prefix to kilograms; no prefix means grams.
  static double ConvertMass(const KOVUnicodeString& prefix, double value);
  // The row of a unit name (exact match), or null.
  static const UnitRow* FindUnit(const KOVDXUnicodeString& unitName);

  // --- dates, approvals, owners and project -----------------------------------------------------------------
  // node: a "DTAContainer", or an object whose every "DTAContainer" is read in turn.
  static HRESULT ReadDate(KOVStepXMLNode* node, const KOVUnicodeString& role, KOVUnicodeString& date);
  static HRESULT ReadApproval(KOVStepXMLNode* node, KOVUnicodeString& status);
  static HRESULT ReadOwners(KOVStepXMLNode* node, std::vector<KOVStepXMLOwnerRecord>& owners);
  static HRESULT ReadProject(KOVStepXMLNode* node, KOVUnicodeString& project);
  // Tells the user that the date text of the object uid is no ISO 8601 date (the date is then left unset).
  static void ReportDateNotISO(const KOVUnicodeString& text, const KOVUnicodeString& uid);

  // --- effectivities ----------------------------------------------------------------------------------------
  // Appends the effectivities assigned to the node; E_NOTIMPL, nothing read, unless configurations are enabled.
  static HRESULT ReadEffectivities(KOVStepXMLNode* node, KOVListValKOVIExchangeEffectivityElement_var& elements);
  // The condition of the node (a "Condition", or an effectivity holding one) with its parameters; null when the
  // node has none or its operator is unknown. A condition that contains itself ends there.
  static KOVIExchangeEffectivityElement_var ReadEffectivityElement(KOVStepXMLNode* node,
                                                                   const KOVUnicodeString& context);
  // Null when the effectivity has neither bound.
  static KOVIExchangeEffectivityElement_var ReadSerialEffectivity(KOVStepXMLNode* node,
                                                                  const KOVUnicodeString& context);
  // Null when it has neither bound; a bound that is no ISO 8601 date is reported and left empty.
  static KOVIExchangeEffectivityElement_var ReadDatedEffectivity(KOVStepXMLNode* node,
                                                                 const KOVUnicodeString& context);

  // --- file paths and occurrence paths ----------------------------------------------------------------------
  // Paths are only named here: nothing is opened, fetched, written or deleted.
  static HRESULT ResolveFilePath(KOVStepXMLNode* item, const KOVUnicodeString& folder, KOVDXUnicodeString& path);
  static HRESULT GetFilePathOfFile(KOVStepXMLNode* file, const KOVUnicodeString& folder, KOVDXUnicodeString& path);
  static HRESULT GetDocumentFilePath(KOVStepXMLNode* node, const KOVUnicodeString& folder, KOVDXUnicodeString& path);
  static HRESULT GetDocumentFilePaths(KOVStepXMLNode* node, const KOVUnicodeString& folder,
                                      std::vector<KOVDXUnicodeString>& paths);
  // Appends the unique ids from the outermost usage to the designated occurrence.
  static HRESULT ReadOccurrencePath(KOVStepXMLNode* node, std::vector<KOVUnicodeString>& ids);

  // --- name tables ------------------------------------------------------------------------------------------
  static const std::vector<KOVUnicodeString>& GetGeometryKinds();
  static const std::map<int, KOVUnicodeString>& GetKinematicValidationPropertyNames();
  static const std::vector<KOVUnicodeString>& GetValueTypeNames();
  static const std::vector<KOVUnicodeString>& GetPropertyCategories();
  static const std::vector<KOVUnicodeString>& GetApprovalStatuses();
  static const KOVUnicodeString& GetListSeparator();
};
