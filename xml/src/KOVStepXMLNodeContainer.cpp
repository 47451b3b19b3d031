// KOVStepXMLNodeContainer: the node arena, the uid table, interned texts, and the name and type of an element's node.
#include "KOVStepXMLNodeContainer.h"

#include <new>

#include "KOVToken.h"

namespace {
// FNV-1a with a final mix: uids of a file often differ only in their last characters, which plain
// FNV-1a leaves in nearby low bits, the bits the table is indexed by.
std::uint32_t HashOf(std::string_view text) {
  std::uint32_t hash = 0x811c9dc5u;
  for (unsigned char c : text) hash = (hash ^ c) * 0x01000193u;
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  hash *= 0xc2b2ae35u;
  hash ^= hash >> 16;
  return hash;
}

size_t PowerOfTwoAtLeast(size_t n) {
  size_t out = 16;
  while (out < n) out *= 2;
  return out;
}
}  // namespace

KOVStepXMLNodeContainer::~KOVStepXMLNodeContainer() {
  // Cached exchange objects may hold the container's nodes: drop them all before any node goes.
  for (KOVStepXMLNode* node : _nodes) node->cachedObject = nullptr;
  if (_root) _root->cachedObject = nullptr;
  for (KOVStepXMLNode* node : _nodes) node->~KOVStepXMLNode();
  if (_root) _root->~KOVStepXMLNode();
  _nodes.clear();
  _root = nullptr;
}

const KOVDXUnicodeString* KOVStepXMLNodeContainer::Intern(std::string_view text) {
  auto found = _textIndex.find(text);
  if (found != _textIndex.end()) return found->second;
  const KOVDXUnicodeString* stored = &_texts.emplace_back(text);
  _textIndex.emplace(std::string_view(stored->str()), stored);
  return stored;
}

const KOVDXUnicodeString* KOVStepXMLNodeContainer::FindInterned(std::string_view text) const {
  auto found = _textIndex.find(text);
  return found == _textIndex.end() ? nullptr : found->second;
}

KOVStepXMLNode* KOVStepXMLNodeContainer::NewNode() {
  if (_usedInBlock == kNodesPerBlock) {
    _blocks.push_back(std::make_unique<Block>());
    _usedInBlock = 0;
  }
  void* place = _blocks.back()->bytes + sizeof(KOVStepXMLNode) * _usedInBlock++;
  return new (place) KOVStepXMLNode(this, _root);
}

// AP242 XML files hold about one node per 180 bytes; the table is kept at most three quarters full.
void KOVStepXMLNodeContainer::ReserveForFileSize(std::uint64_t bytes) {
  const size_t expected = static_cast<size_t>(bytes / 180);
  if (expected * 4 > _slots.size() * 3) Grow(PowerOfTwoAtLeast(expected * 4 / 3 + 1));
  _nodes.reserve(expected);
}

void KOVStepXMLNodeContainer::Grow(size_t slots) {
  std::vector<Slot> old = std::move(_slots);
  _slots.assign(slots, Slot{});
  _filled = 0;
  for (const Slot& slot : old)
    if (slot.node) Insert(slot.hash, slot.node);
}

void KOVStepXMLNodeContainer::Insert(std::uint32_t hash, std::uint32_t node) {
  const size_t mask = _slots.size() - 1;
  size_t at = hash & mask;
  while (_slots[at].node) at = (at + 1) & mask;
  _slots[at] = Slot{hash, node};
  ++_filled;
}

HRESULT KOVStepXMLNodeContainer::CreateRootNode(KOVStepXMLNode*& node) {
  if (!_root) _root = NewNode();
  _root->root = nullptr;
  node = _root;
  return S_OK;
}

KOVStepXMLNode* KOVStepXMLNodeContainer::CreateNode(const KOVUnicodeString& uid) {
  return uid.IsNull() ? nullptr : AddNode(uid, FindNode(uid) != nullptr);
}

KOVStepXMLNode* KOVStepXMLNodeContainer::AddNode(const KOVUnicodeString& uid, bool known) {
  if (_nodes.size() >= UINT32_MAX - 1) return nullptr;
  KOVStepXMLNode* node = NewNode();
  node->uid = uid;
  _nodes.push_back(node);
  if (!known) {
    if ((_filled + 1) * 4 > _slots.size() * 3) Grow(PowerOfTwoAtLeast((_filled + 1) * 2));
    Insert(HashOf(uid.str()), static_cast<std::uint32_t>(_nodes.size()));
  }
  return node;
}

HRESULT KOVStepXMLNodeContainer::GetOrCreateNode(const KOVUnicodeString& uid, KOVStepXMLNode*& node) {
  node = FindNode(uid);
  if (!node && !uid.IsNull()) node = AddNode(uid, false);
  return S_OK;
}

KOVStepXMLNode* KOVStepXMLNodeContainer::FindNode(const KOVUnicodeString& uid) const {
  if (_slots.empty()) return nullptr;
  const std::uint32_t hash = HashOf(uid.str());
  const size_t mask = _slots.size() - 1;
  for (size_t at = hash & mask; _slots[at].node; at = (at + 1) & mask) {
    const Slot& slot = _slots[at];
    if (slot.hash == hash && _nodes[slot.node - 1]->uid == uid) return _nodes[slot.node - 1];
  }
  return nullptr;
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
    // A generated id may repeat a uid of the file: only then is it looked up.
    if (!found) uid = "VirtualContainerID_" + std::to_string(_generatedIdCounter++);
    node = found ? AddNode(uid, false) : CreateNode(uid);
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
    node->SetType(pieces.size() == 2 ? KOVUnicodeString(pieces[1]) : typeText);
  }
  return S_OK;
}
