// KOVStepXMLReader: the reader's tables, its element and text callbacks, and the end of the document.
#include "KOVStepXMLReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "KOVEnvironment.h"
#include "KOVStepXMLMessage.h"

namespace {
using NameSet = std::unordered_set<std::string>;

// The tables below hold element names of the AP242 XML format, spelled exactly as files write them (the domain
// model's own class and role names): matching is by exact name, so none of them may be renamed.

// Elements that are objects of the domain model: each becomes a node of the tree.
const char* const kObjectElements[] = {
       "Part", "Class", "AssignedDocument", "DigitalFile", "File", "FileContent", "GeometryTypes",
       "ExternalItem", "DefinedIn", "GeometricRepresentation", "GeometricCoordinateSpace", "Unit",
       "RepresentationItem", "Units", "ContextOfItems", "DefiningGeometry", "Target", "Transformation",
       "GeometricRepresentationRelationshipWithCartesianTransformation",
       "GeometricRepresentationRelationshipWithPlacementTransformation", "Origin", "ExternalFile", "Items",
       "DefaultUnit", "IdentificationContext", "PropertyValue", "Values", "AssignedPropertyValues",
       "PropertyDefinition", "Document", "DocumentDefinition", "Organization", "Person", "PersonInOrganization",
       "AssignedPersonOrOrganization", "AssociatedPerson", "AssociatedOrganization", "AssignedApproval",
       "Approval", "Effectivity", "EffectivityContext", "AssignedEffectivity", "EffectivityAssignment",
       "PartTypes", "DocumentTypes", "PropertyValueAssignment", "ProductClassRelationship",
       "SpecificationAssignment", "AssignedSpecification", "SpecificationCategoryAssignment", "AssignedCategory",
       "SpecificationConditionAssignment", "AssignedCondition", "Parameters", "Condition", "Specification",
       "SpecificationCategory", "ClassifiedAs", "Classification", "RepresentationContext", "Representations",
       "Representation", "CentrePoint", "MotionModelAssociation", "AssociatedModel", "AssociatedTo",
       "PlacementStart", "Segments", "associatedMotionRepresentation", "PathSegment", "PlacementEnd", "TimeUnit",
       "UpperUsage", "subStructure", "Versions", "PartView", "Category", "DocumentVersion",
       "ProductStructureKinematicPathAssociation", "associatedMotionPath", "GeometricRepresentationRelationship",
       "ShapeDependentProperty", "OrganizationOrPersonInOrganizationAssignment", "DateTimeAssignment",
       "ApprovalAssignment", "ExchangeContext", "PartVersion", "Occurrence", "ViewOccurrenceRelationship", "Id",
       "Identifier", "VersionId", "ProductConcept", "ProductConfiguration", "ProductDesignAssociation",
       "AssociatedDesign", "Related", "SpecifiedOccurrence", "KinematicMechanismAssociation",
       "AssociatedMechanism", "BaseLink", "Link1", "Link2", "PairFrame1", "PairFrame2", "CurveOrSurface1",
       "CurveOrSurface2", "Actuation", "ActuatedDirection", "KinematicLinkToOccurrenceAssociation",
       "AssociatedLink", "RepresentationRelationship", "PartRelationship", "PartViewRelationship",
       "AssemblyOccurrenceRelationshipSubstitution", "PartVersionRelationship",
       "AssemblyViewRelationshipSubstitution", "GeometricDimension", "GeometricTolerance", "AngleSelection",
       "DimensionValue", "ShapeElement", "ProjectionLength", "ToleranceZoneDefinition", "ZoneFor", "Targets",
       "Qualifiers", "ValueFormatTypeQualifier", "ValueFormatType", "OfDatum", "QualifyingNote",
       "GeometricToleranceRelationship", "Constituents", "DatumReferenceCompartment", "DatumReferenceElement",
       "SimpleDatumReferenceModifierEnum", "Modifiers", "CommonDatumList", "Base", "ComponentShapeElement",
       "GeometricToleranceModifierEnum", "UnequallyDisposedToleranceZoneDisplacement", "AreaUnitType",
       "FirstUnitSize", "SecondUnitSize", "extIdRef", "ExternalRefBaseObject", "DatumTarget", "DatumSystem",
       "IsAppliedTo", "AppliedTo", "ToleranceValue", "FormType", "ProjectionEnd", "TargetId",
       "RepresentedGeometry", "ShapeElementRelationship", "Components",
};

const char* const kPairs[][2] = {
    {"Occurrence", "OccurrenceContainer"},
    {"ViewOccurrenceRelationship", "NAOUContainer"},
    {"GeometricRepresentationRelationship", "GRRContainer"},
    {"ShapeDependentProperty", "SDPContainer"},
    {"OrganizationOrPersonInOrganizationAssignment", "OOPIOAContainer"},
    {"DateTimeAssignment", "DTAContainer"},
    {"ApprovalAssignment", "APAContainer"},
};

// Elements whose node also links back to the object that encloses them, so that the tree can be walked upwards.
const NameSet& BackLinkElements() {
  static const NameSet names = {
      "Versions", "PartView", "Category", "DocumentVersion", "ProductStructureKinematicPathAssociation",
      "associatedMotionPath", "PartVersion", "SpecifiedOccurrence", "AssociatedLink",
      "KinematicLinkToOccurrenceAssociation", "Specification", "PartRelationship", "PartVersionRelationship",
      "PartViewRelationship", "AssemblyOccurrenceRelationshipSubstitution", "AssemblyViewRelationshipSubstitution",
      "KinematicMechanismAssociation"};
  return names;
}

const NameSet& StringWrappers() {
  static const NameSet names = {
       "CharacterString", "ClassString", "IdentifierString", "LocalizedString", "DateTimeString", "Role",
       "ProxyString", "Base", "FreeFormatIdentifier",
  };
  return names;
}

const NameSet& WrappedValueNames() {
  static const NameSet names = {
       "Class", "Name", "Description", "Source", "Role", "PropertyType", "Prefix", "Kind", "ValueComponent",
       "PersonRole", "Status", "DocumentTypes", "StartNumber", "EndNumber", "StartId", "EndId",
       "StartDefinition", "EndDefinition", "ConfigurationType", "ConditionType", "Classification",
       "RelationType", "DimensionValue", "ShapeElement", "ComponentShapeElement", "ProjectionLength",
       "ToleranceZoneDefinition", "ZoneFor", "ToleranceValue", "GeometricToleranceRelationship",
       "DatumReferenceCompartment", "Qualifiers", "Quantity", "extIdRef", "TargetId", "ValueFormatType",
       "Identification",
  };
  return names;
}

const NameSet& DirectValueNames() {
  static const NameSet names = {
       "TranslationVector", "AngleSelection", "LowerLimit", "UpperLimit", "TolerancedValue", "LimitedValue",
       "FormType", "FittingType", "TheoreticalExact", "Auxiliary", "Directed", "Deviation",
       "SimpleDatumReferenceModifierEnum", "GeometricToleranceModifierEnum", "AreaUnitType", "RotationMatrix",
       "Axis", "RefDirection", "Position", "Coordinates", "ValueComponent", "DefaultLanguage",
       "PropertyDefinitionString", "LastName", "AssignedDate", "ImplicitExclusiveCondition", "TStart", "TEnd",
       "Transition", "Kind", "Unit", "LowerLimitActualRotationX", "LowerLimitActualRotationY",
       "LowerLimitActualRotationZ", "UpperLimitActualRotationX", "UpperLimitActualRotationY",
       "UpperLimitActualRotationZ", "LowerLimitActualTranslationX", "LowerLimitActualTranslationY",
       "LowerLimitActualTranslationZ", "UpperLimitActualTranslationX", "UpperLimitActualTranslationY",
       "UpperLimitActualTranslationZ", "Pitch", "Radius1", "GearRatio", "LowerLimitActualRotation",
       "LowerLimitRackDisplacement", "UpperLimitActualRotation", "UpperLimitRackDisplacement", "Rx", "Ry", "Rz",
       "Tx", "Ty", "Tz", "ActuationAlongOrAroundAxis", "Direction",
  };
  return names;
}

bool IsOccurrenceOrRelationship(const std::string& name) {
  return name == "Occurrence" || name == "ViewOccurrenceRelationship";
}

// The platform comparison, without its case-folded copies when both names are plain ASCII.
bool SameName(const KOVUnicodeString& a, const KOVUnicodeString& b) {
  const std::string& x = a.str();
  const std::string& y = b.str();
  auto ascii = [](const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (!ascii(x) || !ascii(y)) return a.Compare(b) > 0;
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i]))) return false;
  return true;
}

// A view, so that the whitespace between tags, met at almost every closing tag, is never copied.
void Trim(std::string_view& text, char c) {
  size_t begin = text.find_first_not_of(c);
  if (begin == std::string_view::npos) {
    text = {};
    return;
  }
  text = text.substr(begin, text.find_last_not_of(c) - begin + 1);
}
}  // namespace

KOVStepXMLReader::KOVStepXMLReader(const KOVUnicodeString& filePath) {
  _container.Attach(new KOVStepXMLNodeContainer());
  _container->CreateRootNode(_root);
  // The folder of an absolute path with the native separator, so that relative references
  // resolve next to the file even when it was named without a folder.
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(filePath.str()), ec);
  std::string folder = ec ? std::filesystem::path(filePath.str()).parent_path().string()
                          : absolute.lexically_normal().parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  _root->SetAttribute("FilePath", filePath, 0);
  _root->SetAttribute("Path", KOVUnicodeString(folder), 0);
}

KOVStepXMLReader::~KOVStepXMLReader() {
  _container = nullptr;
  _root = nullptr;
  Reset();
}

void KOVStepXMLReader::Reset() {
  _nameStack.clear();
  _objectStack.clear();
  _openDepths.clear();
  _containerOfElement.clear();
  _elementOfContainer.clear();
  _objectElements.clear();
  _textBuffer.clear();
  _referenceFlag = false;
  _tracked.clear();
}

HRESULT KOVStepXMLReader::StartDocument() {
  Reset();
  _messages.clear();
  _representations.RemoveAll();
  _roots.clear();
  for (const auto& pair : kPairs) {
    if (_containerOfElement.count(pair[0]) || _elementOfContainer.count(pair[1])) continue;
    _containerOfElement.emplace(pair[0], pair[1]);
    _elementOfContainer.emplace(pair[1], pair[0]);
  }
  for (const char* name : kObjectElements) _objectElements.insert(name);
  for (const char* key : {"PartVersion", "OccurrenceSingleOccurrence", "ProductConcept", "ProductClassRelationship",
                          "RepresentationLinkMotionAlongPath", "DocumentDefinition", "ExternalItem", "PartView",
                          "PartRelationshipAlternatePartRelationship", "PartVersionRelationship",
                          "AssemblyOccurrenceRelationshipSubstitution", "AssemblyViewRelationshipSubstitution"})
    _tracked[key];
  if (KOVDXEnvironmentVariable::HasBeenSet("STEPPDM_AdvancedFilter_Definition")) _tracked["ProductConfiguration"];
  for (const char* key : {"KinematicMechanismAssociation", "Part", "GeometricDimension", "GeometricTolerance",
                          "PropertyDefinition"})
    _tracked[key];
  return S_OK;
}

HRESULT KOVStepXMLReader::EndDocument() {
  ResolveExternalItems();
  BuildRepresentations();
  Reset();
  return S_OK;
}

HRESULT KOVStepXMLReader::Characters(const KOVUnicodeString& text) {
  _textBuffer += text.str();
  return S_OK;
}

HRESULT KOVStepXMLReader::Error(const KOVSAXParseException* exception) { return ReportParserError(exception); }
HRESULT KOVStepXMLReader::FatalError(const KOVSAXParseException* exception) { return ReportParserError(exception); }

HRESULT KOVStepXMLReader::ReportParserError(const KOVSAXParseException* exception) {
  if (exception) AddParserMessage(*exception);
  return S_OK;
}

void KOVStepXMLReader::AddParserMessage(const KOVSAXParseException& exception) {
  const std::string& text = exception.GetMessage().str();
  _messages.push_back({KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLParserMsg", {text},
                                                "ERROR! The error raised by the parser is:" + text),
                       0});
}

const std::vector<KOVStepXMLNode*>* KOVStepXMLReader::GetTrackedList(const std::string& key) const {
  auto it = _tracked.find(key);
  return it == _tracked.end() ? nullptr : &it->second;
}

HRESULT KOVStepXMLReader::GetRepresentations(KOVListValKOVIExchangeRepresentation_var& list) const {
  list = _representations;
  return S_OK;
}

HRESULT KOVStepXMLReader::GetNodeContainer(KOVVar<KOVStepXMLNodeContainer>& container) const {
  if (!_container) return E_FAIL;
  container = _container;
  return S_OK;
}

int KOVStepXMLReader::GetElementDepth(const KOVUnicodeString& name) const {
  for (size_t i = 0; i < _nameStack.size(); ++i)
    if (SameName(_nameStack[i], name)) return static_cast<int>(i);
  return static_cast<int>(_nameStack.size());
}

KOVStepXMLNode* KOVStepXMLReader::GetCurrentNode() const { return _objectStack.empty() ? nullptr : _objectStack.front(); }

void KOVStepXMLReader::WarnEmptyUid(const KOVUnicodeString& elementName, const KOVISAXAttributes* attributes) {
  if (!attributes) return;
  KOVUnicodeString value;
  for (const char* name : {"uid", "uidRef"}) {
    if (attributes->GetValue(name, value) == S_OK && value.IsNull()) {
      std::string element = elementName.str();
      _messages.push_back({KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLEmptyUid", {name, element},
                                                    std::string("WARNING! An empty ") + name +
                                                        " is ignored in the element " + element + "."),
                           1});
    }
  }
}

HRESULT KOVStepXMLReader::OpenObject(const KOVUnicodeString& elementName, const KOVISAXAttributes* attributes,
                                     KOVStepXMLNode*& node) {
  node = nullptr;
  if (!_container) {
    _objectStack.push_front(nullptr);
    return E_FAIL;
  }
  WarnEmptyUid(elementName, attributes);
  KOVStepXMLNode* current = GetCurrentNode();
  if (FAILED(_container->CreateElementNode(elementName, attributes, node, _referenceFlag))) node = nullptr;
  if (current && node) current->AddChild(elementName, node, _referenceFlag ? 0 : GetElementDepth(current->GetName()));
  _objectStack.push_front(node);
  return S_OK;
}

HRESULT KOVStepXMLReader::LinkReference(const KOVDXUnicodeString& tag, const KOVUnicodeString& uid) {
  if (!_container) return E_FAIL;
  KOVStepXMLNode* node = nullptr;
  _container->GetOrCreateNode(uid, node);
  if (KOVStepXMLNode* current = GetCurrentNode())
    current->AddChild(tag, node, _referenceFlag ? 0 : GetElementDepth(current->GetName()));
  return S_OK;
}

HRESULT KOVStepXMLReader::SetNodeAttribute(KOVStepXMLNode* node, const KOVDXUnicodeString& name,
                                           const KOVUnicodeString& value) {
  if (!node) return E_INVALIDARG;
  return node->SetAttribute(name, value, GetElementDepth(node->GetName()));
}

// A back link made by a reference gets the largest rank: it is kept only while no element that
// defines the node has linked it under the same tag, so a reference never hides the definition's parent.
void KOVStepXMLReader::AddBackLink(KOVStepXMLNode* node, const KOVUnicodeString& ownName) {
  if (!node || _objectStack.size() < 2 || !_objectStack[1]) return;
  KOVStepXMLNode* parent = _objectStack[1];
  node->AddChild(parent->GetName(), parent, _referenceFlag ? INT_MAX : GetElementDepth(ownName));
}

void KOVStepXMLReader::Track(const KOVUnicodeString& elementName, KOVStepXMLNode* node) {
  if (!node) return;
  auto it = _tracked.find(elementName.str());
  // Without a type the joined key is the name itself, already looked up.
  if (it == _tracked.end() && !node->type.IsNull()) it = _tracked.find(elementName.str() + node->type.str());
  if (it != _tracked.end()) it->second.push_back(node);
}

HRESULT KOVStepXMLReader::StartElement(const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString& qName,
                                       const KOVISAXAttributes* attributes) {
  const std::string& name = qName.str();
  _textBuffer.clear();
  if (KOVStepXMLNode* current = GetCurrentNode()) {
    auto paired = _elementOfContainer.find(current->GetName().str());
    if (paired != _elementOfContainer.end() && paired->second != name) _objectStack.pop_front();
  }
  if (!_objectElements.count(name)) {
    _nameStack.push_front(qName);
    return S_OK;
  }
  _openDepths.push_back(_objectStack.size());
  KOVStepXMLNode* node = nullptr;
  auto container = _containerOfElement.find(name);
  if (container != _containerOfElement.end()) {
    KOVUnicodeString containerName(container->second);
    KOVStepXMLNode* current = GetCurrentNode();
    if (!current || current->GetName() != containerName) {
      KOVStepXMLNode* group = nullptr;
      OpenObject(containerName, nullptr, group);
      if (IsOccurrenceOrRelationship(name)) AddBackLink(group, containerName);
    }
    OpenObject(qName, attributes, node);
    if (IsOccurrenceOrRelationship(name)) AddBackLink(node, qName);
  } else if (name == "Id" || name == "VersionId") {
    KOVUnicodeString id;
    if (attributes && attributes->GetValue("id", id) == S_OK && !id.IsNull())
      SetNodeAttribute(GetCurrentNode(), qName, id);
    OpenObject("IdentifierContainer", nullptr, node);
  } else {
    OpenObject(qName, attributes, node);
    if (BackLinkElements().count(name)) {
      AddBackLink(node, qName);
    } else if (name == "ExchangeContext") {
      if (_root && node) _root->AddChild("ExchangeContext", node, _referenceFlag ? 0 : GetElementDepth(""));
    } else if (name == "Identifier") {
      KOVUnicodeString value;
      if (attributes && attributes->GetValue("id", value) == S_OK && !value.IsNull())
        SetNodeAttribute(node, "id", value);
      if (attributes && attributes->GetValue("idContextRef", value) == S_OK && !value.IsNull())
        LinkReference("idContextRef", value);
      if (attributes && attributes->GetValue("idRoleRef", value) == S_OK && !value.IsNull())
        LinkReference("idRoleRef", value);
    } else if (name == "ExternalRefBaseObject") {
      KOVUnicodeString url;
      if (attributes && attributes->GetValue("URL", url) == S_OK && !url.IsNull()) LinkReference("URL", url);
    }
  }
  Track(qName, node);
  _nameStack.push_front(qName);
  return S_OK;
}

HRESULT KOVStepXMLReader::EndElement(const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString& qName) {
  const std::string& name = qName.str();
  if (!_textBuffer.empty()) {
    StoreElementText();
    _textBuffer.clear();
  }
  auto popName = [this] {
    if (!_nameStack.empty()) _nameStack.pop_front();
  };
  if (!_objectElements.count(name)) {
    popName();
    return S_OK;
  }
  size_t floor = 0;
  if (!_openDepths.empty()) {
    floor = _openDepths.back();
    _openDepths.pop_back();
  }
  if (_objectStack.empty() || !_objectStack.front()) {
    // The entry of an element that made no node: drop it, so its siblings still link to their parent.
    if (_objectStack.size() > floor) _objectStack.pop_front();
    popName();
    return E_FAIL;
  }
  if (_containerOfElement.count(name) || _referenceFlag) {
    if (_objectStack.size() > floor) _objectStack.pop_front();
    _referenceFlag = false;
    popName();
    return S_OK;
  }
  const KOVUnicodeString target = (name == "Id" || name == "VersionId") ? KOVUnicodeString("IdentifierContainer") : qName;
  while (_objectStack.size() > floor) {
    KOVStepXMLNode* front = _objectStack.front();
    _objectStack.pop_front();
    if (front && front->GetName() == target) break;
  }
  popName();
  return S_OK;
}

HRESULT KOVStepXMLReader::StoreElementText() {
  std::string_view text = _textBuffer;
  Trim(text, '\n');
  Trim(text, '\t');
  Trim(text, ' ');
  if (text.empty()) return S_FALSE;
  KOVStepXMLNode* current = GetCurrentNode();
  if (!current || _nameStack.empty()) return E_FAIL;
  const std::string& leaf = _nameStack[0].str();
  if (StringWrappers().count(leaf) && _nameStack.size() >= 2) {
    const std::string& parent = _nameStack[1].str();
    if (WrappedValueNames().count(parent)) SetNodeAttribute(current, KOVDXUnicodeString(parent), KOVUnicodeString(text));
  } else if (DirectValueNames().count(leaf)) {
    SetNodeAttribute(current, KOVDXUnicodeString(leaf), KOVUnicodeString(text));
  }
  return S_OK;
}

void KOVStepXMLReader::ResolveExternalItems() {}

void KOVStepXMLReader::BuildRepresentations() {
  // Each single occurrence removes the first remaining copy of the part version that defines it;
  // counted first and applied in one pass, so large assemblies stay linear.
  const std::vector<KOVStepXMLNode*>& partVersions = _tracked["PartVersion"];
  _roots.clear();
  if (partVersions.empty()) return;
  std::unordered_map<const KOVStepXMLNode*, size_t> removals;
  for (KOVStepXMLNode* occurrence : _tracked["OccurrenceSingleOccurrence"]) {
    if (!occurrence) continue;
    KOVStepXMLNode* node = occurrence->GetFirstChild("OccurrenceContainer");
    node = node ? node->GetFirstChild("PartView") : nullptr;
    node = node ? node->GetFirstChild("PartVersion") : nullptr;
    if (node) ++removals[node];
  }
  for (KOVStepXMLNode* node : partVersions) {
    auto it = removals.find(node);
    if (it != removals.end() && it->second > 0) {
      --it->second;
      continue;
    }
    _roots.push_back(node);
  }
}
