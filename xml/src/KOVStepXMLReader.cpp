// KOVStepXMLReader: the reader's tables, its element and text callbacks, and the end of the document.
#include "KOVStepXMLReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <tuple>

#include "KOVDXFileSystem.h"
#include "KOVEnvironment.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "KOVStepXMLAssemblyCycles.h"
#include "KOVStepXMLKinematicMotion.h"
#include "KOVStepXMLKinematicsRepresentation.h"
#include "KOVStepXMLMessage.h"
#include "KOVStepXMLRepresentation.h"
#include "KOVStepXMLServices.h"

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

// Each element on the left is grouped under a node named on the right, which the tree adds between
// it and its enclosing object. Intern links the two names in both directions, StartElement opens
// the group before the first such element, and following siblings of that kind share it. Code that
// walks the tree has to pass through this extra level.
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

// Elements that only carry the text of the element around them. Their text is stored under the
// parent's name, and only if the parent is in WrappedValueNames. StoreElementText tests this set
// before DirectValueNames, so under a parent the wrapper rule wins for a name found in both.
const NameSet& StringWrappers() {
  static const NameSet names = {
       "CharacterString", "ClassString", "IdentifierString", "LocalizedString", "DateTimeString", "Role",
       "ProxyString", "Base", "FreeFormatIdentifier",
  };
  return names;
}

// Parents whose text arrives inside a string wrapper. A CharacterString holding "Bolt" within Name
// becomes the attribute Name = "Bolt" of the current object. A wrapper inside a parent that is not
// listed here leaves no attribute.
const NameSet& WrappedValueNames() {
  static const NameSet names = {
       "Class", "Name", "Description", "Source", "Role", "PropertyType", "Prefix", "Kind", "ValueComponent",
       "PersonRole", "Status", "DocumentTypes", "StartNumber", "EndNumber", "StartId", "EndId",
       "StartDefinition", "EndDefinition", "ConfigurationType", "ConditionType", "Classification",
       "RelationType", "DimensionValue", "ShapeElement", "ComponentShapeElement", "ProjectionLength",
       "ToleranceZoneDefinition", "ZoneFor", "ToleranceValue", "GeometricToleranceRelationship",
       "DatumReferenceCompartment", "Qualifiers", "Quantity", "extIdRef", "TargetId", "ValueFormatType",
       "Identification", "QualifyingNote",
  };
  return names;
}

// Elements whose own text is the value: it is stored under the element's own name on the current
// object. Kind and ValueComponent are also in WrappedValueNames, because both spellings, with and
// without a wrapper, are accepted for them.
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
       "Tx", "Ty", "Tz", "ActuationAlongOrAroundAxis", "Direction", "QualifyingNote", "Mandatory",
  };
  return names;
}

// For these two names the group node also gets a link back to the object that encloses it.
// BuildRepresentations depends on that when it climbs from an occurrence to its part version.
bool IsOccurrenceOrRelationship(const std::string& name) {
  return name == "Occurrence" || name == "ViewOccurrenceRelationship";
}

// The key under which names equal but for letter case meet, as the platform comparison sees them.
std::string FoldedName(const std::string& name) {
  // Plain ASCII names are folded byte by byte, without building a platform string. One byte of
  // 0x80 or more sends the whole name to the platform's own upper-casing, since folding the bytes
  // of a multi-byte character separately would damage it.
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out = name;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  }
  return KOVUnicodeString(name).ToUpper().str();
}

// The namespaces of the AP242 object models, with or without their scheme and edition.
bool IsAP242Namespace(std::string_view uri) {
  for (std::string_view scheme : {"http://", "https://"})
    if (uri.substr(0, scheme.size()) == scheme) {
      // Only the local view is shortened, by 7 or 8 characters, and the loop stops at once so that
      // a single scheme is removed.
      uri.remove_prefix(scheme.size());
      break;
    }
  // Comparing only the start of the name lets whatever follows it, such as an edition, vary
  // without a change here.
  for (std::string_view prefix : {"standards.iso.org/iso/ts/10303/-4442/", "standards.iso.org/iso/ts/10303/-3001/",
                                  "www.cax-if.org/documents/AP242/"})
    if (uri.substr(0, prefix.size()) == prefix) return true;
  return false;
}

// A key is either an element name alone, such as PartVersion, or an element name joined to the
// node's type: Occurrence with the type SingleOccurrence gives OccurrenceSingleOccurrence.
// StartDocument makes one list per key and Intern derives mayBeTracked from the same tables, so a
// key added here reaches both places.
const char* const kTrackedKeys[] = {"PartVersion", "OccurrenceSingleOccurrence", "ProductConcept",
                                    "ProductClassRelationship", "RepresentationLinkMotionAlongPath",
                                    "DocumentDefinition", "ExternalItem", "PartView",
                                    "PartRelationshipAlternatePartRelationship", "PartVersionRelationship",
                                    "AssemblyOccurrenceRelationshipSubstitution", "AssemblyViewRelationshipSubstitution"};
// These follow the same rules as kTrackedKeys. StartDocument merely registers them after the
// optional ProductConfiguration list.
const char* const kLateTrackedKeys[] = {"KinematicMechanismAssociation", "Part", "GeometricDimension",
                                        "GeometricTolerance", "PropertyDefinition"};

// A view, so that the whitespace between tags, met at almost every closing tag, is never copied.
void Trim(std::string_view& text, char c) {
  // For two line breaks, "ab" and one more line break, begin is 2 and the last kept position is 3,
  // so the view becomes 3 - 2 + 1 = 2 characters long. The view still points into the caller's
  // text and is valid only as long as that text is unchanged.
  size_t begin = text.find_first_not_of(c);
  // A text made only of c, or an empty one, has no first position to cut from: substr would throw
  // with npos, so the view is emptied instead.
  if (begin == std::string_view::npos) {
    text = {};
    return;
  }
  text = text.substr(begin, text.find_last_not_of(c) - begin + 1);
}
}  // namespace

// The node container and its root are made here, once per reader, and not in StartDocument. The
// root carries the file's location as attributes, so later steps can resolve references without
// knowing the reader's argument.
KOVStepXMLReader::KOVStepXMLReader(const KOVUnicodeString& filePath) {
  _container.Attach(new KOVStepXMLNodeContainer());
  _container->CreateRootNode(_root);
  // The folder of an absolute path with the native separator, so that relative references
  // resolve next to the file even when it was named without a folder.
  std::error_code ec;
  // The error code form does not throw. If the absolute path cannot be worked out, the folder is
  // taken from the path as given. Otherwise "data/a.stpx" read from "/work" gives "/work/data".
  std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(filePath.str()), ec);
  std::string folder = ec ? std::filesystem::path(filePath.str()).parent_path().string()
                          : absolute.lexically_normal().parent_path().string();
  // The folder ends with a separator, so a relative file name can be appended to it directly.
  if (folder.empty() || folder.back() != '/') folder += '/';
  _root->SetAttribute("FilePath", filePath, 0);
  // CheckExternalFile reads this attribute back when it looks for the files named by external
  // items.
  _root->SetAttribute("Path", KOVUnicodeString(folder), 0);
}

KOVStepXMLReader::~KOVStepXMLReader() {
  // Representations may point into the tree: they go first.
  _representations.RemoveAll();
  _container = nullptr;
  _root = nullptr;
  Reset();
}

// Clears only what belongs to the reading of one document. Messages, representations and roots are
// left alone, because EndDocument calls this last and its results must outlive it; StartDocument
// clears those separately. Interned names also stay, as they hold for the next document too.
void KOVStepXMLReader::Reset() {
  _nameStack.clear();
  // Only the inner lists are emptied. The outer vector is indexed by fold ids held in the interned
  // names, so shrinking it would leave those ids pointing past its end.
  for (auto& positions : _namePositions) positions.clear();
  _objectStack.clear();
  _openDepths.clear();
  _textBuffer.clear();
  _referenceFlag = false;
  _tracked.clear();
  // What was found in the tracked lists is forgotten with them.
  ++_document;
}

// Gives the single entry for an exact element name, creating it on first use. All table lookups by
// name happen here, so that the callbacks afterwards only test flags and compare entry pointers
// instead of searching sets for each element.
const KOVStepXMLReader::ElementName* KOVStepXMLReader::Intern(const std::string& name) {
  auto found = _names.find(name);
  if (found != _names.end()) return &found->second;
  // The entry is in the map before the rest is filled in. The calls for paired names at the end of
  // this method come back to the same name and must find it there, or they would recurse without
  // end.
  ElementName& entry = _names[name];
  entry.text = KOVDXUnicodeString(name);
  // Without a container there is no interned tree text, and OpenObject then refuses to make a node
  // for this name.
  if (_container) entry.nodeText = _container->Intern(name);
  using Kind = ElementName::Kind;
  entry.kind = IsOccurrenceOrRelationship(name)      ? Kind::OccurrenceOrRelationship
               : name == "Id" || name == "VersionId" ? Kind::Identification
               : name == "ExchangeContext"           ? Kind::ExchangeContext
               : name == "Identifier"                ? Kind::Identifier
               : name == "ExternalRefBaseObject"     ? Kind::ExternalReference
                                                     : Kind::Plain;
  // The size is taken before the insertion, so the first folded name gets id 0, the next one 1,
  // and so on. Names that differ only in letter case share an id, and therefore one list of open
  // positions.
  auto [fold, added] = _foldIds.try_emplace(FoldedName(name), _foldIds.size());
  entry.foldId = fold->second;
  // Keeps one position list per fold id. PushName and DepthOf index this vector without checking,
  // so both must grow together.
  if (added) _namePositions.emplace_back();
  entry.isObject = std::find_if(std::begin(kObjectElements), std::end(kObjectElements),
                                [&](const char* n) { return name == n; }) != std::end(kObjectElements);
  entry.isBackLink = BackLinkElements().count(name) > 0;
  entry.isWrapper = StringWrappers().count(name) > 0;
  entry.isWrappedValue = WrappedValueNames().count(name) > 0;
  entry.isDirectValue = DirectValueNames().count(name) > 0;
  // True if the key begins with this name: Part starts PartVersion and PartView as well as its own
  // key. It is a cheap first filter, and Track decides later whether the name, alone or with the
  // node's type, is really a key.
  auto startsKey = [&](const char* key) { return std::string_view(key).substr(0, name.size()) == name; };
  entry.mayBeTracked = std::any_of(std::begin(kTrackedKeys), std::end(kTrackedKeys), startsKey) ||
                       std::any_of(std::begin(kLateTrackedKeys), std::end(kLateTrackedKeys), startsKey) ||
                       name == "ProductConfiguration";
  // Links both halves of a pair. Interning Occurrence interns OccurrenceContainer, which in turn
  // asks for Occurrence and gets the entry already in the map. A set container marks an element
  // that needs a group, a set element marks the group itself.
  for (const auto& pair : kPairs) {
    if (name == pair[0]) entry.container = Intern(pair[1]);
    if (name == pair[1]) entry.element = Intern(pair[0]);
  }
  return &entry;
}

// With namespaces on, a prefixed element of the AP242 object model is known by its local name.
const KOVUnicodeString& KOVStepXMLReader::ElementNameOf(const KOVUnicodeString& nameSpace,
                                                        const KOVUnicodeString& localName,
                                                        const KOVUnicodeString& qName) {
  // Without a namespace, or without a prefix, the qualified name is already the name to look up.
  if (nameSpace.IsNull() || localName.IsNull() || localName.str() == qName.str()) return qName;
  // Neighbouring elements mostly share a namespace, so the last answer is kept. The map remembers
  // the verdict for each namespace met, and the prefix test runs once per namespace.
  if (nameSpace.str() != _lastNamespace) {
    auto [it, added] = _ap242Namespaces.try_emplace(nameSpace.str(), false);
    if (added) it->second = IsAP242Namespace(nameSpace.str());
    _lastNamespace = nameSpace.str();
    _lastNamespaceIsAP242 = it->second;
  }
  // A prefixed element of a foreign namespace keeps its prefix. "x:Part" then matches no table
  // entry and is not mistaken for a Part.
  return _lastNamespaceIsAP242 ? localName : qName;
}

// A small cache in front of Intern, indexed by the address of the caller's string object. The
// address alone proves nothing, since the same object may hold another name at the next call, so
// the text is compared too. A mismatch overwrites the slot.
const KOVStepXMLReader::ElementName* KOVStepXMLReader::InternName(const KOVUnicodeString& name) {
  const auto address = reinterpret_cast<std::uintptr_t>(&name);
  auto& [text, entry] = _recentNames[(address >> 4 ^ address >> 10) % _recentNames.size()];
  if (text != &name || entry->text.str() != name.str()) {
    text = &name;
    entry = Intern(name.str());
  }
  return entry;
}

// The position is taken before the name goes on the stack, so it is the index the name will have
// there. Each position list thus rises towards the innermost open element of that name.
void KOVStepXMLReader::PushName(const ElementName* name) {
  _namePositions[name->foldId].push_back(_nameStack.size());
  _nameStack.push_back(name);
}

// The reverse of PushName: the top name's position is the last one in its list, so removing both
// ends keeps the stack and the lists in step. Popping an empty stack does nothing.
void KOVStepXMLReader::PopName() {
  if (_nameStack.empty()) return;
  std::vector<size_t>& positions = _namePositions[_nameStack.back()->foldId];
  if (!positions.empty()) positions.pop_back();
  _nameStack.pop_back();
}

// Severity 0 goes with errors, 1 with warnings and 2 with the explanatory lines of
// ResolveExternalItems. The two empty fields are the message key and its arguments, which only
// AddParserMessage fills.
void KOVStepXMLReader::AddMessage(KOVUnicodeString text, std::int8_t severity) {
  _messages.push_back({std::move(text), severity, {}, {}});
}

// The result is empty when the parser has given no locator, and callers then drop the words " at "
// from their message.
std::string KOVStepXMLReader::Position() const {
  if (!_locator) return "";
  return "line " + std::to_string(_locator->GetLineNumber()) + ", column " +
         std::to_string(_locator->GetColumnNumber());
}

// Also clears what a previous document left behind, including the refusal flag, so one reader can
// be used for several documents in turn. The node container is not renewed here.
HRESULT KOVStepXMLReader::StartDocument() {
  Reset();
  _messages.clear();
  _representations.RemoveAll();
  _roots.clear();
  _refused = false;
  _missingReported.clear();
  _forwardReferences.clear();
  _repeatedUids.clear();
  _otherDefinitions.clear();
  // Naming the key creates its empty list. Track only looks keys up and never adds one, so a key
  // that is not registered here collects nothing.
  for (const char* key : kTrackedKeys) _tracked[key];
  if (KOVDXEnvironmentVariable::HasBeenSet("STEPPDM_AdvancedFilter_Definition")) _tracked["ProductConfiguration"];
  for (const char* key : kLateTrackedKeys) _tracked[key];
  return S_OK;
}

// The order matters. The external file checks and the representations read the tracked lists,
// which Reset empties, so Reset comes last. Forward references can be judged only now, as a
// definition may stand anywhere in the file.
HRESULT KOVStepXMLReader::EndDocument() {
  WarnUnresolvedReferences();
  ResolveExternalItems();
  BuildRepresentations();
  Reset();
  return S_OK;
}

// A SAX parser may deliver one text in several pieces, so they are joined here and used only at
// the closing tag. Each opening or closing tag empties the buffer, so text is never carried over
// from one element to another.
HRESULT KOVStepXMLReader::Characters(const KOVUnicodeString& text) {
  _textBuffer += text.str();
  return S_OK;
}

// The locator is kept as a plain pointer and is not freed by the reader. Positions in messages are
// read from it at the moment they are needed.
HRESULT KOVStepXMLReader::SetDocumentLocator(const KOVISAXLocator* locator) {
  _locator = locator;
  return S_OK;
}

// Ordinary and fatal parser errors are handled alike: each becomes a message of severity 0 and the
// parser is answered S_OK. A null exception adds no message.
HRESULT KOVStepXMLReader::Error(const KOVSAXParseException* exception) { return ReportParserError(exception); }
HRESULT KOVStepXMLReader::FatalError(const KOVSAXParseException* exception) { return ReportParserError(exception); }

HRESULT KOVStepXMLReader::ReportParserError(const KOVSAXParseException* exception) {
  if (exception) AddParserMessage(*exception);
  return S_OK;
}

void KOVStepXMLReader::AddParserMessage(const KOVSAXParseException& exception) {
  const std::string text = "line " + std::to_string(exception.GetLineNumber()) + ", column " +
                           std::to_string(exception.GetColumnNumber()) + ": " + exception.GetMessage().str();
  // Unlike AddMessage, this keeps the key and its argument beside the finished text.
  _messages.push_back({KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLParserMsg", {text},
                                                "ERROR! The error raised by the parser is: " + text),
                       0,
                       "KOVStepMsg.Imp.XMLParserMsg",
                       {text}});
}

// False means that the key is not collected at all, and the caller's vector is left as it was.
// True with an empty vector means that it is collected but no such node has been met. Since Reset
// drops the lists, nothing is found once EndDocument has returned.
bool KOVStepXMLReader::GetTrackedList(const std::string& key, std::vector<KOVStepXMLNode*>& copy) const {
  auto it = _tracked.find(key);
  if (it == _tracked.end()) return false;
  copy = it->second;
  return true;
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

// Finds the entry of a node through the address of its name. Names of nodes are texts interned by
// the container, so nodes of the same name share an address and one lookup serves them all. The
// node must not be null.
const KOVStepXMLReader::ElementName* KOVStepXMLReader::NameOfNode(const KOVStepXMLNode* node) {
  const KOVUnicodeString* text = &node->GetName();
  // Asked again and again for the node being read: the last answer is kept at hand.
  if (text == _lastNodeName) return _lastNodeEntry;
  auto [it, added] = _nodeNames.try_emplace(text, nullptr);
  if (added) it->second = Intern(text->str());
  _lastNodeName = text;
  _lastNodeEntry = it->second;
  return it->second;
}

// Counts how many open elements lie inside the innermost one of this name, ignoring letter case.
// With Part, Versions, PartVersion open, Part gives 3 - 1 - 0 = 2 and PartVersion gives 0. A name
// that is not open gives the full stack size, here 3, more than any open name can give. The result
// serves as the rank of attributes and children.
int KOVStepXMLReader::DepthOf(const ElementName* name) const {
  const std::vector<size_t>& positions = _namePositions[name->foldId];
  if (positions.empty()) return static_cast<int>(_nameStack.size());
  return static_cast<int>(_nameStack.size() - 1 - positions.back());
}

// The same count as DepthOf for a name that may never have been interned. It looks the name up
// without creating an entry, which is what lets the method be const.
int KOVStepXMLReader::GetElementDepth(const KOVUnicodeString& name) const {
  auto it = _names.find(name.str());
  size_t foldId = 0;
  if (it != _names.end()) {
    foldId = it->second.foldId;
  } else {
    auto fold = _foldIds.find(FoldedName(name.str()));
    // A name whose folded form is unknown has never been pushed, so it is answered like one that
    // is not open.
    if (fold == _foldIds.end()) return static_cast<int>(_nameStack.size());
    foldId = fold->second;
  }
  const std::vector<size_t>& positions = _namePositions[foldId];
  if (positions.empty()) return static_cast<int>(_nameStack.size());
  return static_cast<int>(_nameStack.size() - 1 - positions.back());
}

// The front of the stack is the innermost object. It can be null on a stack that is not empty,
// because OpenObject pushes a null when no node could be made. What lies inside such an element is
// then not attached to an outer object by mistake.
KOVStepXMLNode* KOVStepXMLReader::GetCurrentNode() const { return _objectStack.empty() ? nullptr : _objectStack.front(); }

void KOVStepXMLReader::WarnEmptyUid(const KOVUnicodeString& elementName,
                                    const KOVStepXMLNodeContainer::ElementIds& ids) {
  for (const auto& [name, given, value] : {std::tuple{"uid", ids.hasUid, &ids.uid},
                                            std::tuple{"uidRef", ids.hasUidRef, &ids.uidRef}}) {
    // An attribute that is absent is normal and stays silent. Only one that is written but empty
    // is reported, separately for uid and uidRef.
    if (!given || !value->IsNull()) continue;
    std::string element = elementName.str();
    std::string where = Position();
    AddMessage(KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLEmptyUid", {name, element, where},
                                        std::string("WARNING! An empty ") + name + " is ignored in the element " +
                                            element + (where.empty() ? "" : " at " + where) + "."),
               1);
  }
}

void KOVStepXMLReader::WarnRepeatedUid(const ElementName* name, const KOVStepXMLNode* node) {
  // The insertion comes first on purpose: a uid is reported once however often it is repeated, yet
  // uids beyond the limit are still collected, so that WarnUnresolvedReferences can give their
  // number at the end. With a limit of 3, the third distinct uid is still listed and the fourth is
  // only counted.
  if (!_repeatedUids.insert(node->uid.str()).second || _repeatedUids.size() > kListedFaults) return;
  const KOVStepXMLNode* first = _container->FindNode(node->uid);
  const std::string uid = node->uid.str();
  const std::string element = name->text.str();
  const std::string where = Position();
  const std::string earlier = first ? first->GetName().str() : std::string();
  AddMessage(KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLRepeatedUid", {uid, element, where, earlier},
                                      "WARNING! The uid " + uid + " is defined again by the element " + element +
                                          (where.empty() ? "" : " at " + where) + " (first by the element " + earlier +
                                          "): references name the first, the later one is read apart."),
             1);
}

// Runs once at the end of the document, when it is certain which references were never met by a
// definition. It also closes the account of repeated uids, and then empties the three collections.
void KOVStepXMLReader::WarnUnresolvedReferences() {
  size_t reported = 0;
  for (const ForwardReference& reference : _forwardReferences) {
    // A node made by a reference has no name until an element defines it. A uid found on an
    // element outside the tree is not reported either, since the file does define it.
    if (!reference.node->GetName().IsNull() || _otherDefinitions.count(reference.node->uid.str())) continue;
    // Past the limit the loop goes on counting without listing. With a limit of 20 and 23 faults,
    // 20 are named and the summary below says 3 more.
    if (++reported > kListedFaults) continue;
    const std::string uid = reference.node->uid.str();
    const std::string element = reference.element->str();
    const std::string where = "line " + std::to_string(reference.line) + ", column " + std::to_string(reference.column);
    AddMessage(KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLUnresolvedUidRef", {uid, element, where},
                                        "WARNING! The uidRef " + uid + " of the element " + element + " at " + where +
                                            " names no element of the file: what refers to it is read without it."),
               1);
  }
  if (reported > kListedFaults) {
    const std::string more = std::to_string(reported - kListedFaults);
    AddMessage(KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLMoreUnresolvedUidRefs", {more},
                                        "WARNING! " + more + " more uidRefs name no element of the file."),
               1);
  }
  if (_repeatedUids.size() > kListedFaults) {
    const std::string more = std::to_string(_repeatedUids.size() - kListedFaults);
    AddMessage(KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLMoreRepeatedUids", {more},
                                        "WARNING! " + more + " more uids are defined more than once."),
               1);
  }
  _forwardReferences.clear();
  _repeatedUids.clear();
  _otherDefinitions.clear();
}

HRESULT KOVStepXMLReader::OpenObject(const KOVUnicodeString& elementName, const KOVISAXAttributes* attributes,
                                     KOVStepXMLNode*& node) {
  return OpenObject(Intern(elementName.str()), attributes, node);
}

// Pushes exactly one entry on the object stack whatever happens, a null if no node was made.
// EndElement cuts the stack back by its recorded height, and a missing entry would let children
// attach to the wrong object.
HRESULT KOVStepXMLReader::OpenObject(const ElementName* name, const KOVISAXAttributes* attributes,
                                     KOVStepXMLNode*& node) {
  node = nullptr;
  if (!_container || !name->nodeText) {
    _objectStack.push_front(nullptr);
    return E_FAIL;
  }
  KOVStepXMLNodeContainer::ElementIds& ids = _ids;
  KOVStepXMLNodeContainer::ReadElementIds(attributes, ids);
  WarnEmptyUid(name->text, ids);
  // Taken before the new node is pushed, so this is the enclosing object, to which the node is
  // added as a child below.
  KOVStepXMLNode* current = GetCurrentNode();
  using Origin = KOVStepXMLNodeContainer::NodeOrigin;
  Origin origin = Origin::Made;
  if (FAILED(_container->CreateElementNode(name->nodeText, ids, node, _referenceFlag, &origin))) node = nullptr;
  if (node && origin == Origin::RepeatedUid) WarnRepeatedUid(name, node);
  // The position is saved now because the warning is written only at the end of the document, when
  // the locator has moved on. Without a locator it is recorded as 0, 0.
  if (node && origin == Origin::ForwardReference)
    _forwardReferences.push_back(
        {node, name->nodeText, _locator ? _locator->GetLineNumber() : 0, _locator ? _locator->GetColumnNumber() : 0});
  if (current && node)
    current->AddInternedChild(name->nodeText, node, _referenceFlag ? 0 : DepthOf(NameOfNode(current)));
  _objectStack.push_front(node);
  return S_OK;
}

// Turns an attribute that holds a uid into a child of the current object under the given tag. The
// target may be defined later in the file: the container then makes its node now, and the
// definition fills it in.
HRESULT KOVStepXMLReader::LinkReference(const KOVDXUnicodeString& tag, const KOVUnicodeString& uid) {
  if (!_container) return E_FAIL;
  KOVStepXMLNode* node = nullptr;
  _container->GetOrCreateNode(uid, node);
  if (KOVStepXMLNode* current = GetCurrentNode())
    current->AddChild(tag, node, _referenceFlag ? 0 : DepthOf(NameOfNode(current)));
  return S_OK;
}

HRESULT KOVStepXMLReader::SetNodeAttribute(KOVStepXMLNode* node, const KOVDXUnicodeString& name,
                                           KOVUnicodeString value) {
  if (!node) return E_INVALIDARG;
  return node->SetAttribute(name, std::move(value), DepthOf(NameOfNode(node)));
}

// A back link made by a reference gets the largest rank: it is kept only while no element that
// defines the node has linked it under the same tag, so a reference never hides the definition's parent.
void KOVStepXMLReader::AddBackLink(KOVStepXMLNode* node, const ElementName* ownName) {
  // The node itself has just been pushed at the front, so its parent is the second entry. There is
  // no link to make if the node is the outermost object or if the parent could not be made.
  if (!node || _objectStack.size() < 2 || !_objectStack[1]) return;
  KOVStepXMLNode* parent = _objectStack[1];
  node->AddInternedChild(parent->GetInternedName(), parent, _referenceFlag ? INT_MAX : DepthOf(ownName));
}

// Adds the node to the list of its element name or, failing that, of its name joined to its type.
// The results of the key lookups are kept in the name's entry, so a large file does not build and
// search a joined key for each node.
void KOVStepXMLReader::Track(const ElementName* name, KOVStepXMLNode* node) {
  if (!node) return;
  // The kept pointers lead into lists that Reset has destroyed since. The document number, raised
  // by each Reset, shows that they are out of date and must be looked up again.
  if (name->trackedDocument != _document) {
    name->trackedDocument = _document;
    auto it = _tracked.find(name->text.str());
    name->trackedAlone = it == _tracked.end() ? nullptr : &it->second;
    name->trackedByType.clear();
  }
  // The name alone comes first: a Part goes to the Part list whatever its type, and no joined key
  // is tried for it.
  if (name->trackedAlone) {
    name->trackedAlone->push_back(node);
    return;
  }
  // Without a type the joined key is the name itself, already looked up. Types are the tree's interned texts.
  const KOVUnicodeString* type = &node->GetType();
  if (type->IsNull()) return;
  auto known = std::find_if(name->trackedByType.begin(), name->trackedByType.end(),
                            [&](const auto& entry) { return entry.first == type; });
  if (known == name->trackedByType.end()) {
    auto it = _tracked.find(name->text.str() + type->str());
    // A failed lookup is kept as well, as a null list, so that a type nobody collects is searched
    // for only once per document.
    name->trackedByType.emplace_back(type, it == _tracked.end() ? nullptr : &it->second);
    // Appending may have moved the vector's storage, which makes the earlier iterator unusable, so
    // it is taken again from the new end.
    known = name->trackedByType.end() - 1;
  }
  if (known->second) known->second->push_back(node);
}

// Gives an object element a node and an entry on the object stack, while any other element only
// goes on the name stack. Each accepted element pushes one name and each object element also one
// open depth. EndElement takes off the same, so an early return added here must keep that balance.
HRESULT KOVStepXMLReader::StartElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                                       const KOVUnicodeString& qName, const KOVISAXAttributes* attributes) {
  // After a refusal each later start or end is answered with E_ABORT and changes nothing, until
  // StartDocument clears the flag.
  if (_refused) return E_ABORT;
  // Refused as soon as the bound is passed, before the parser goes any deeper.
  if (_nameStack.size() >= _maximumDepth) {
    _refused = true;
    const std::string where = Position();
    AddMessage("ERROR! The XML document is nested deeper than " + std::to_string(_maximumDepth) + " elements" +
                   (where.empty() ? "" : " at " + where) + " (element " + qName.str() + "): it is not read.",
               0);
    return E_ABORT;
  }
  const ElementName* entry = InternName(ElementNameOf(nameSpace, localName, qName));
  // Text that stands before a child element is dropped. Only what follows the last tag can become
  // a value.
  _textBuffer.clear();
  if (KOVStepXMLNode* current = GetCurrentNode()) {
    const ElementName* currentName = NameOfNode(current);
    // A group node has no closing tag of its own. It ends here, when an element of another kind
    // follows, so that this element attaches to the real enclosing object and not to the group.
    if (currentName->element && currentName->element != entry) _objectStack.pop_front();
  }
  if (!entry->isObject) {
    // An element the tree leaves out may still define what a reference names.
    if (attributes)
      for (size_t i = 0, count = attributes->GetLength(); i < count; ++i)
        if (attributes->QNameIs(i, "uid")) {
          if (KOVUnicodeString uid = attributes->GetValue(i); !uid.IsNull()) _otherDefinitions.insert(uid.str());
          break;
        }
    // Elements outside the tree still go on the name stack: they count in the depths, and
    // StoreElementText looks for the parent's name there.
    PushName(entry);
    return S_OK;
  }
  using Kind = ElementName::Kind;
  KOVStepXMLNode* node = nullptr;
  if (entry->container) {
    KOVStepXMLNode* current = GetCurrentNode();
    // A new group is opened only if the current object is not already the right one. The second
    // and later siblings reuse it.
    if (!current || current->GetInternedName() != entry->container->nodeText) {
      KOVStepXMLNode* group = nullptr;
      OpenObject(entry->container, nullptr, group);
      if (entry->kind == Kind::OccurrenceOrRelationship) AddBackLink(group, entry->container);
    }
    // Recorded after the group is open, so the element's end leaves the group on the stack for the
    // next sibling. With PartView alone on the stack, the first Occurrence opens the group (height
    // 2), records 2 and pushes itself (3). Its end cuts back to 2, and the end of PartView, which
    // recorded 0, removes the group as well.
    _openDepths.push_back(_objectStack.size());
    OpenObject(entry, attributes, node);
    if (entry->kind == Kind::OccurrenceOrRelationship) AddBackLink(node, entry);
  } else if (entry->kind == Kind::Identification) {
    _openDepths.push_back(_objectStack.size());
    KOVUnicodeString id;
    KOVStepXMLNode* current = GetCurrentNode();
    // The id attribute of an Id or VersionId element goes directly to the enclosing object, under
    // the element's name. The enclosing object must be read before the container below is opened,
    // since that becomes the current one.
    if (current && attributes && attributes->GetValue("id", id) == S_OK && !id.IsNull())
      current->SetInternedAttribute(entry->nodeText, std::move(id), DepthOf(NameOfNode(current)));
    // Nested Identifier elements are gathered under one node of this name, whether the element was
    // Id or VersionId. The entry is looked up once and kept.
    if (!_identifierContainer) _identifierContainer = Intern("IdentifierContainer");
    OpenObject(_identifierContainer, nullptr, node);
  } else {
    // Recorded before the node is pushed, so the closing tag removes the node and whatever is
    // still open above it.
    _openDepths.push_back(_objectStack.size());
    OpenObject(entry, attributes, node);
    if (entry->isBackLink) {
      AddBackLink(node, entry);
    } else if (entry->kind == Kind::ExchangeContext) {
      if (_root && node) _root->AddChild("ExchangeContext", node, _referenceFlag ? 0 : GetElementDepth(""));
    } else if (entry->kind == Kind::Identifier) {
      // The value is stored on the new node, while the context and the role become links to other
      // nodes. The new node is already at the front of the stack, so LinkReference attaches them
      // to it.
      KOVUnicodeString value;
      if (attributes && attributes->GetValue("id", value) == S_OK && !value.IsNull())
        SetNodeAttribute(node, "id", value);
      if (attributes && attributes->GetValue("idContextRef", value) == S_OK && !value.IsNull())
        LinkReference("idContextRef", value);
      if (attributes && attributes->GetValue("idRoleRef", value) == S_OK && !value.IsNull())
        LinkReference("idRoleRef", value);
    } else if (entry->kind == Kind::ExternalReference) {
      // The attribute's value is used as a uid here: the link leads to the node of that uid, and
      // no file is opened.
      KOVUnicodeString url;
      if (attributes && attributes->GetValue("URL", url) == S_OK && !url.IsNull()) LinkReference("URL", url);
    }
  }
  if (entry->mayBeTracked) Track(entry, node);
  // Pushed last, so the depths computed above do not yet count this element. An enclosing object
  // that is the innermost open element therefore ranks its new child with 0.
  PushName(entry);
  return S_OK;
}

HRESULT KOVStepXMLReader::EndElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                                     const KOVUnicodeString& qName) {
  if (_refused) return E_ABORT;
  const KOVUnicodeString& elementName = ElementNameOf(nameSpace, localName, qName);
  // A well-formed end closes the innermost element: its entry is at hand.
  const ElementName* entry = !_nameStack.empty() && _nameStack.back()->text == elementName ? _nameStack.back()
                                                                                           : Intern(elementName.str());
  // Must run before the name is popped, as the name on top decides where the text goes.
  if (!_textBuffer.empty()) {
    StoreElementText();
    _textBuffer.clear();
  }
  if (!entry->isObject) {
    PopName();
    return S_OK;
  }
  // Without a recorded height, as after an end tag with no matching start, the object stack is
  // emptied completely.
  size_t floor = 0;
  if (!_openDepths.empty()) {
    floor = _openDepths.back();
    _openDepths.pop_back();
  }
  const bool made = !_objectStack.empty() && _objectStack.front();
  // Back to the element's own node: whatever opened inside it, containers of its paired children
  // included, closes with it, and a paired element keeps the container its siblings share.
  while (_objectStack.size() > floor) _objectStack.pop_front();
  // A reference affects the ranks only up to the next closing tag of an object element. Left set,
  // it would give rank 0 to the children of later elements.
  _referenceFlag = false;
  PopName();
  return made ? S_OK : E_FAIL;
}

HRESULT KOVStepXMLReader::StoreElementText() {
  std::string_view text = _textBuffer;
  // Each call strips one character from both ends, so the order counts: line breaks are taken off
  // first, then tabs, then blanks, which peels off the usual indentation from the outside in.
  Trim(text, '\n');
  Trim(text, '\t');
  Trim(text, ' ');
  // White space between tags ends here, which is the normal case and no failure.
  if (text.empty()) return S_FALSE;
  KOVStepXMLNode* current = GetCurrentNode();
  if (!current || _nameStack.empty()) return E_FAIL;
  const ElementName* leaf = _nameStack.back();
  const ElementName* named = nullptr;
  if (leaf->isWrapper && _nameStack.size() >= 2) {
    // The value takes the parent's name but goes to the current object. If the parent is an object
    // itself, like DimensionValue, that is the parent's own node. If it is not, like Name, it is
    // the object around it.
    const ElementName* parent = _nameStack[_nameStack.size() - 2];
    if (parent->isWrappedValue) named = parent;
  } else if (leaf->isDirectValue) {
    named = leaf;
  }
  if (named && named->nodeText)
    current->SetInternedAttribute(named->nodeText, KOVUnicodeString(text), DepthOf(NameOfNode(current)));
  return S_OK;
}

void KOVStepXMLReader::ResolveExternalItems() {
  // Setting this variable skips the file checks altogether, and with them the warnings about
  // inaccessible files. The document definitions below are checked in any case.
  if (!KOVDXEnvironmentVariable::HasBeenSet("KOVSTEPPDM_IgnoreMissingExtFile"))
    for (KOVStepXMLNode* item : _tracked["ExternalItem"]) CheckExternalFile(item);
  for (KOVStepXMLNode* definition : _tracked["DocumentDefinition"]) {
    if (!definition) continue;
    const std::string uid = definition->uid.str();
    const std::string container = "The DocumentDefinition XML container UID=" + uid;
    const std::string refused = "Import of such data is not supported (DocumentDefinition UID=" + uid + ").";
    std::vector<KOVStepXMLClassificationRecord> classifications;
    KOVStepXMLServices::ReadClassifications(definition, classifications);
    bool acceptedReference = false;
    for (const KOVStepXMLClassificationRecord& record : classifications) {
      if (!KOVStepXMLServices::Equals(record.classText, "reference")) continue;
      // With incremental import switched on, a definition classified as a reference is accepted,
      // and it may then also come without any DigitalFile. Otherwise the three messages below
      // explain and refuse it.
      if (KOVDXEnvironmentVariable::HasBeenSet("STEPPDM_IncrementalImport")) {
        acceptedReference = true;
        continue;
      }
      AddMessage(container + " is classified as \"reference\".", 2);
      AddMessage("According to STEP AP242 XML recommended practice, this indicates that an incremental data exchange "
                 "has taken place using reference mechanism.",
                 2);
      AddMessage(refused, 0);
    }
    std::vector<KOVStepXMLNode*> files;
    definition->GetChildren("DigitalFile", files);
    if (files.empty() && !acceptedReference) {
      AddMessage(container + " does not contain any DigitalFile.", 2);
      AddMessage(refused, 0);
    }
  }
}

// Only a regular file counts: a device or a pipe named by a file could not be read as one.
void KOVStepXMLReader::CheckExternalFile(KOVStepXMLNode* node) {
  KOVDXUnicodeString path;
  if (node && _root) KOVStepXMLServices::ResolveFilePath(node, _root->GetAttribute("Path"), path);
  // The file also counts as present under its name with "z" or "Z" added, so "a.stp" is satisfied
  // by "a.stpz".
  if (!path.IsNull() && (KOVDXFileSystem::IsFile(path) || KOVDXFileSystem::IsFile(path + "z") ||
                         KOVDXFileSystem::IsFile(path + "Z")))
    return;
  // An item without a path is named by its uid, which keeps several such items apart in the set of
  // reported names below.
  const std::string named = !path.IsNull() ? path.str()
                                           : "without a name (ExternalItem UID=" + (node ? node->uid.str() : "") + ")";
  // The product still arrives without that geometry: one warning per file, however many items name it.
  if (!_missingReported.insert(named).second) return;
  AddMessage(KOVStepXMLMessage::Build("KOVStepMsg.Imp.UnaccessibleExternalFile", {named},
                                      "WARNING! external file not accessible: " + named),
             1);
}

void KOVStepXMLReader::BuildRepresentations() {
  // Each single occurrence removes the first remaining copy of the part version that defines it;
  // counted first and applied in one pass, so large assemblies stay linear.
  const std::vector<KOVStepXMLNode*>& partVersions = _tracked["PartVersion"];
  // The roots are the part versions that no single occurrence uses. They are built anew from the
  // tracked list, in the order of the file.
  _roots.clear();
  std::unordered_map<const KOVStepXMLNode*, size_t> removals;
  if (!partVersions.empty())
    for (KOVStepXMLNode* occurrence : _tracked["OccurrenceSingleOccurrence"]) {
      if (!occurrence) continue;
      // These steps climb the tree through the back links set in StartElement: from the occurrence
      // to its group, to the part view, to the part version. A link missing on the way leaves the
      // occurrence without effect on the roots.
      KOVStepXMLNode* node = occurrence->GetFirstChild("OccurrenceContainer");
      node = node ? node->GetFirstChild("PartView") : nullptr;
      node = node ? node->GetFirstChild("PartVersion") : nullptr;
      if (node) ++removals[node];
    }
  for (KOVStepXMLNode* node : partVersions) {
    // For a list A, B, B and one occurrence of B, the first B is dropped and the roots are A, B.
    // Counts left over, as when three occurrences use a version listed once, have no further
    // effect.
    auto it = removals.find(node);
    if (it != removals.end() && it->second > 0) {
      --it->second;
      continue;
    }
    _roots.push_back(node);
  }
  // If A contains B and B contains A, both were removed above and no root leads to them. Cycles
  // are therefore handled before the roots are used, and each resulting text is reported as a
  // warning.
  for (KOVUnicodeString& warning : KOVStepXMLAssemblyCycles::Resolve(partVersions, _roots))
    AddMessage(std::move(warning), 1);
  BuildConfigurationRepresentation();
  BuildKinematicsRepresentation();
  BuildAnnotationSetRepresentation();
  BuildAdvancedFilterRepresentation();
  BuildAlternatesRepresentation();
  // Tested only after the other representations are built, so a document without roots can still
  // deliver those. The product structure, when there is one, is appended last.
  if (_roots.empty()) return;
  KOVVar<KOVStepXMLRepresentation> structure;
  structure.Attach(new KOVStepXMLRepresentation());
  structure->Init(_roots);
  _representations.Append(
      KOVIExchangeRepresentation_var(static_cast<KOVIExchangeRepresentation*>(structure.get())));
}

// The motions or the mechanisms, as the STEP options ask for them.
void KOVStepXMLReader::BuildKinematicsRepresentation() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  if (!options) return;
  const int requested = options->KinematicImportRequested();
  // Motions and mechanisms exclude each other: one value is asked for, so at most one kinematic
  // representation is added, and none for another value or without options.
  if (requested == KinematicMotionRequested) {
    const std::vector<KOVStepXMLNode*>& motions = _tracked["RepresentationLinkMotionAlongPath"];
    if (motions.empty()) return;
    KOVVar<KOVStepXMLKinematicMotion> motion;
    motion.Attach(new KOVStepXMLKinematicMotion());
    motion->Init(motions);
    _representations.Append(KOVIExchangeRepresentation_var(static_cast<KOVIExchangeRepresentation*>(motion.get())));
  } else if (requested == KinematicsRequested) {
    auto associations = _tracked.find("KinematicMechanismAssociation");
    if (associations == _tracked.end()) return;
    KOVVar<KOVStepXMLKinematicsRepresentation> kinematics;
    kinematics.Attach(new KOVStepXMLKinematicsRepresentation());
    // A representation that fails to initialise is dropped without a message and the rest of the
    // import goes on.
    if (FAILED(kinematics->Init(&associations->second))) return;
    _representations.Append(
        KOVIExchangeRepresentation_var(static_cast<KOVIExchangeRepresentation*>(kinematics.get())));
  }
}
