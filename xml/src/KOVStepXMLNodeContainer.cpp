// KOVStepXMLNodeContainer: node creation by uid, reference or generated id, and the node's name and type.
#include "KOVStepXMLNodeContainer.h"

#include "KOVToken.h"

KOVStepXMLNodeContainer::~KOVStepXMLNodeContainer() {
  // Cached exchange objects may hold the container's nodes: drop them all before any node goes.
  for (KOVStepXMLNode* node : _nodes) node->cachedObject = nullptr;
  if (_root) _root->cachedObject = nullptr;
  for (KOVStepXMLNode* node : _nodes) node->Release();
  _nodes.clear();
  _uidMap.clear();
  if (_root) _root->Release();
  _root = nullptr;
}

HRESULT KOVStepXMLNodeContainer::CreateRootNode(KOVStepXMLNode*& node) {
  if (!_root) _root = new KOVStepXMLNode(nullptr);
  node = _root;
  return S_OK;
}

KOVStepXMLNode* KOVStepXMLNodeContainer::CreateNode(const KOVUnicodeString& uid) {
  if (uid.IsNull()) return nullptr;
  auto* node = new KOVStepXMLNode(_root);
  node->uid = uid;
  _nodes.push_back(node);
  _uidMap.try_emplace(uid.str(), node);
  return node;
}

HRESULT KOVStepXMLNodeContainer::GetOrCreateNode(const KOVUnicodeString& uid, KOVStepXMLNode*& node) {
  node = FindNode(uid);
  if (!node) node = CreateNode(uid);
  return S_OK;
}

KOVStepXMLNode* KOVStepXMLNodeContainer::FindNode(const KOVUnicodeString& uid) const {
  auto it = _uidMap.find(uid.str());
  return it == _uidMap.end() ? nullptr : it->second;
}

HRESULT KOVStepXMLNodeContainer::CreateElementNode(const KOVUnicodeString& elementName,
                                                   const KOVISAXAttributes* attributes, KOVStepXMLNode*& node,
                                                   bool& isReference) {
  node = nullptr;
  isReference = false;
  KOVUnicodeString uid, reference, typeText;
  bool found = false;
  if (attributes) {
    // An empty uid or uidRef counts as absent, so that the element still gets a node of its own.
    if (attributes->GetValue("uid", uid) == S_OK && !uid.IsNull()) {
      found = true;
    } else if (attributes->GetValue("uidRef", reference) == S_OK && !reference.IsNull()) {
      uid = reference;
      found = true;
    }
    if (found) {
      for (size_t i = 0; i < attributes->GetLength(); ++i) {
        if (attributes->GetLocalName(i).Compare("type") > 0) {
          typeText = attributes->GetValue(i);
          break;
        }
      }
      node = FindNode(uid);
    }
  }
  if (!node) {
    if (!found) uid = "VirtualContainerID_" + std::to_string(_generatedIdCounter++);
    node = CreateNode(uid);
    if (!node) return E_FAIL;
  }
  if (reference.IsNull()) {
    node->SetName(elementName);
    if (elementName == KOVUnicodeString("PartView")) {
      ++_partViewCount;
      _hasContent = true;
    } else if (elementName == KOVUnicodeString("ProductConcept")) {
      _hasContent = true;
    }
  } else {
    isReference = true;
  }
  if (!typeText.IsNull()) {
    std::vector<std::string> pieces = KOVToken::Split(typeText.str(), ":");
    node->type = pieces.size() == 2 ? KOVUnicodeString(pieces[1]) : typeText;
  }
  return S_OK;
}
