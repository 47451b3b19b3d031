// KOVStepXMLReader: SAX handler that turns one AP242 XML file into the node tree.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "KOVIExchangeRepresentation.h"
#include "KOVSAXDefaultHandler.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVVar.h"

class KOVStepXMLReader : public KOVSAXDefaultHandler {
 public:
  struct Message {
    KOVUnicodeString text;
    std::int8_t severity;
    std::string key;  // of the catalogue "KOVStepMsg", with its parameters; empty for a text of the reader's own
    std::vector<std::string> parameters;
  };

  // The deepest element nesting read by default; a deeper document is refused.
  static constexpr size_t kDefaultMaximumDepth = 4096;

  explicit KOVStepXMLReader(const KOVUnicodeString& filePath);

  void SetMaximumDepth(size_t depth) { _maximumDepth = depth; }
  size_t GetMaximumDepth() const { return _maximumDepth; }
  // True once the document was refused (nested deeper than the maximum depth): the parse stopped there.
  bool Refused() const { return _refused; }

  HRESULT StartDocument() override;
  HRESULT EndDocument() override;
  HRESULT StartElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                       const KOVUnicodeString& qName, const KOVISAXAttributes* attributes) override;
  HRESULT EndElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                     const KOVUnicodeString& qName) override;
  HRESULT Characters(const KOVUnicodeString& text) override;
  HRESULT SetDocumentLocator(const KOVISAXLocator* locator) override;
  HRESULT Error(const KOVSAXParseException* exception) override;
  HRESULT FatalError(const KOVSAXParseException* exception) override;

  HRESULT ReportParserError(const KOVSAXParseException* exception);
  void AddParserMessage(const KOVSAXParseException& exception);

  HRESULT GetRepresentations(KOVListValKOVIExchangeRepresentation_var& list) const;
  HRESULT GetNodeContainer(KOVVar<KOVStepXMLNodeContainer>& container) const;
  const std::vector<Message>& GetMessages() const { return _messages; }
  // The part versions that no single occurrence instantiates, found at the end of the document.
  const std::vector<KOVStepXMLNode*>& GetRoots() const { return _roots; }
  // A copy of the nodes filed under a tracked key so far (the lists are emptied at the end of the
  // document); false for a key that is not tracked.
  bool GetTrackedList(const std::string& key, std::vector<KOVStepXMLNode*>& copy) const;

  HRESULT OpenObject(const KOVUnicodeString& elementName, const KOVISAXAttributes* attributes, KOVStepXMLNode*& node);
  HRESULT LinkReference(const KOVDXUnicodeString& tag, const KOVUnicodeString& uid);
  HRESULT SetNodeAttribute(KOVStepXMLNode* node, const KOVDXUnicodeString& name, KOVUnicodeString value);
  int GetElementDepth(const KOVUnicodeString& name) const;
  KOVStepXMLNode* GetCurrentNode() const;
  HRESULT StoreElementText();
  void Reset();

 protected:
  ~KOVStepXMLReader() override;

 private:
  // One element name as the reader knows it, interned once: its tables are looked up when it is first met.
  struct ElementName {
    KOVDXUnicodeString text;
    size_t foldId = 0;  // shared by names that differ only in letter case
    bool isObject = false;
    bool isBackLink = false;
    bool isWrapper = false;
    bool isWrappedValue = false;
    bool isDirectValue = false;
    bool mayBeTracked = false;  // a tracked key starts with the name
    const ElementName* container = nullptr;  // the container of a paired element
    const ElementName* element = nullptr;    // the element of a container
    const KOVDXUnicodeString* nodeText = nullptr;  // the tree's copy, which nodes and links point to
    // The names the start of an element treats apart, told once instead of compared at each element.
    enum class Kind { Plain, OccurrenceOrRelationship, Identification, ExchangeContext, Identifier, ExternalReference };
    Kind kind = Kind::Plain;
    // The tracked lists an element of this name goes to, alone and by its node's type, found once per document.
    mutable size_t trackedDocument = 0;
    mutable std::vector<KOVStepXMLNode*>* trackedAlone = nullptr;
    mutable std::vector<std::pair<const KOVUnicodeString*, std::vector<KOVStepXMLNode*>*>> trackedByType;
  };

  const ElementName* Intern(const std::string& name);
  // The same for a name the parser passes again and again: the SAX layer hands out the same text for one name,
  // so its entry is found by the text's address first (and checked against it).
  const ElementName* InternName(const KOVUnicodeString& name);
  HRESULT OpenObject(const ElementName* name, const KOVISAXAttributes* attributes, KOVStepXMLNode*& node);
  // The entry of a node's name: node names are texts the container interns, so their address is the key.
  const ElementName* NameOfNode(const KOVStepXMLNode* node);
  int DepthOf(const ElementName* name) const;
  const KOVUnicodeString& ElementNameOf(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                                        const KOVUnicodeString& qName);
  void PushName(const ElementName* name);
  void PopName();
  void AddMessage(KOVUnicodeString text, std::int8_t severity);
  std::string Position() const;

  void ResolveExternalItems();
  void CheckExternalFile(KOVStepXMLNode* node);
  void BuildRepresentations();
  void BuildConfigurationRepresentation();
  void BuildAdvancedFilterRepresentation();
  // The motion or the kinematics representation, as the STEP options ask.
  void BuildKinematicsRepresentation();
  void BuildAlternatesRepresentation();
  // With "KOVDXSTEPXML_AssemblyPMI" set, the semantic PMI of the parts, dimensions and tolerances.
  void BuildAnnotationSetRepresentation();
  void AddBackLink(KOVStepXMLNode* node, const ElementName* ownName);
  void Track(const ElementName* name, KOVStepXMLNode* node);
  void WarnEmptyUid(const KOVUnicodeString& elementName, const KOVStepXMLNodeContainer::ElementIds& ids);
  void WarnRepeatedUid(const ElementName* name, const KOVStepXMLNode* node);
  // The references to uids no element of the file defines, once the whole file is read.
  void WarnUnresolvedReferences();

  std::vector<Message> _messages;
  KOVListValKOVIExchangeRepresentation_var _representations;
  KOVStepXMLNode* _root = nullptr;
  KOVVar<KOVStepXMLNodeContainer> _container;
  std::unordered_map<std::string, std::vector<KOVStepXMLNode*>> _tracked;
  // The ids of the element being opened, kept so that their texts keep their room.
  KOVStepXMLNodeContainer::ElementIds _ids;
  // Node-based, so that the interned names keep their addresses.
  std::unordered_map<std::string, ElementName> _names;
  std::unordered_map<std::string, size_t> _foldIds;
  std::array<std::pair<const KOVUnicodeString*, const ElementName*>, 64> _recentNames{};
  std::unordered_map<const KOVUnicodeString*, const ElementName*> _nodeNames;
  const KOVUnicodeString* _lastNodeName = nullptr;
  const ElementName* _lastNodeEntry = nullptr;
  std::unordered_map<std::string, bool> _ap242Namespaces;
  // Elements of one file share one or two namespaces: the last one is compared before the table is asked.
  std::string _lastNamespace;
  bool _lastNamespaceIsAP242 = false;
  const ElementName* _identifierContainer = nullptr;
  size_t _document = 0;  // counts the resets of the tracked lists, so that what was found in earlier ones is not used
  bool _referenceFlag = false;
  std::string _textBuffer;
  // Innermost last. Beside it, for each folded name, the stack positions where it stands, so that the
  // depth of a name is found without scanning the stack.
  std::vector<const ElementName*> _nameStack;
  std::vector<std::vector<size_t>> _namePositions;
  std::deque<KOVStepXMLNode*> _objectStack;
  // Object-stack size when each open object element's own node was pushed: its end pops back to it.
  std::vector<size_t> _openDepths;
  std::vector<KOVStepXMLNode*> _roots;
  std::set<std::string> _missingReported;
  // The nodes that references made before any element defined them, each with where its first reference stands:
  // those still undefined at the end name nothing.
  struct ForwardReference {
    const KOVStepXMLNode* node;
    const KOVDXUnicodeString* element;
    long line, column;
  };
  std::vector<ForwardReference> _forwardReferences;
  std::unordered_set<std::string> _repeatedUids;
  // The uids of elements that are not objects of the tree.
  std::unordered_set<std::string> _otherDefinitions;
  // Faults of one kind reported one by one: past that many, the rest are counted in one message.
  static constexpr size_t kListedFaults = 20;
  const KOVISAXLocator* _locator = nullptr;
  size_t _maximumDepth = kDefaultMaximumDepth;
  bool _refused = false;
};
