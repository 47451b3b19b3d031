// KOVStepXMLReader: SAX handler that turns one AP242 XML file into the node tree.
#pragma once
#include <cstdint>
#include <deque>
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
  };

  explicit KOVStepXMLReader(const KOVUnicodeString& filePath);

  HRESULT StartDocument() override;
  HRESULT EndDocument() override;
  HRESULT StartElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                       const KOVUnicodeString& qName, const KOVISAXAttributes* attributes) override;
  HRESULT EndElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                     const KOVUnicodeString& qName) override;
  HRESULT Characters(const KOVUnicodeString& text) override;
  HRESULT Error(const KOVSAXParseException* exception) override;
  HRESULT FatalError(const KOVSAXParseException* exception) override;

  HRESULT ReportParserError(const KOVSAXParseException* exception);
  void AddParserMessage(const KOVSAXParseException& exception);

  HRESULT GetRepresentations(KOVListValKOVIExchangeRepresentation_var& list) const;
  HRESULT GetNodeContainer(KOVVar<KOVStepXMLNodeContainer>& container) const;
  const std::vector<Message>& GetMessages() const { return _messages; }
  // The part versions that no single occurrence instantiates, found at the end of the document.
  const std::vector<KOVStepXMLNode*>& GetRoots() const { return _roots; }
  // The nodes filed under a tracked key so far; null for a key that is not tracked.
  const std::vector<KOVStepXMLNode*>* GetTrackedList(const std::string& key) const;

  HRESULT OpenObject(const KOVUnicodeString& elementName, const KOVISAXAttributes* attributes, KOVStepXMLNode*& node);
  HRESULT LinkReference(const KOVDXUnicodeString& tag, const KOVUnicodeString& uid);
  HRESULT SetNodeAttribute(KOVStepXMLNode* node, const KOVDXUnicodeString& name, const KOVUnicodeString& value);
  int GetElementDepth(const KOVUnicodeString& name) const;
  KOVStepXMLNode* GetCurrentNode() const;
  HRESULT StoreElementText();
  void Reset();

 protected:
  ~KOVStepXMLReader() override;

 private:
  void ResolveExternalItems();
  void BuildRepresentations();
  void AddBackLink(KOVStepXMLNode* node, const KOVUnicodeString& ownName);
  void Track(const KOVUnicodeString& elementName, KOVStepXMLNode* node);
  void WarnEmptyUid(const KOVUnicodeString& elementName, const KOVISAXAttributes* attributes);

  std::vector<Message> _messages;
  KOVListValKOVIExchangeRepresentation_var _representations;
  KOVStepXMLNode* _root = nullptr;
  KOVVar<KOVStepXMLNodeContainer> _container;
  std::unordered_map<std::string, std::vector<KOVStepXMLNode*>> _tracked;
  std::unordered_set<std::string> _objectElements;
  std::unordered_map<std::string, std::string> _containerOfElement;
  std::unordered_map<std::string, std::string> _elementOfContainer;
  bool _referenceFlag = false;
  std::string _textBuffer;
  std::deque<KOVUnicodeString> _nameStack;
  std::deque<KOVStepXMLNode*> _objectStack;
  // Object-stack size when each open object element started: its end never pops below it.
  std::vector<size_t> _openDepths;
  std::vector<KOVStepXMLNode*> _roots;
};
