// KOVStepXMLNodeContainer: the node arena, the uid table, interned texts, and the name and type of an element's node.
#include "KOVStepXMLNodeContainer.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <new>


namespace {
// The library's word-at-a-time string hash, folded to 32 bits with a final mix: uids of a file often differ only
// in their last characters, and the table is indexed by the low bits.
std::uint32_t HashOf(std::string_view text) {
  const std::uint64_t wide = std::hash<std::string_view>{}(text);
  std::uint32_t hash = static_cast<std::uint32_t>(wide ^ (wide >> 32));
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  hash *= 0xc2b2ae35u;
  hash ^= hash >> 16;
  return hash;
}

// Names are longer than uids: they are hashed a word at a time.
std::uint32_t TextHashOf(std::string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

const std::string kGeneratedPrefix = "VirtualContainerID_";

// The unprefixed type: the second of exactly two non-empty pieces between colons, else the text whole.
std::string_view UnprefixedType(std::string_view text) {
  std::string_view second;
  int pieces = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(':', at), text.size());
    if (end > at && ++pieces == 2) second = text.substr(at, end - at);
    at = end + 1;
  }
  return pieces == 2 ? second : text;
}

size_t PowerOfTwoAtLeast(size_t n) {
  size_t out = 16;
  while (out < n) out *= 2;
  return out;
}
}  // namespace

KOVStepXMLNodeContainer::~KOVStepXMLNodeContainer() {
  // Cached exchange objects may hold the container's nodes: drop them all before any node goes (done already
  // once the owner let them go, and none was cached since).
  if (_cachesObjects) {
    for (KOVStepXMLNode* node : _nodes) node->cachedObject = nullptr;
    if (_root) _root->cachedObject = nullptr;
  }
  for (KOVStepXMLNode* node : _nodes) node->~KOVStepXMLNode();
  if (_root) _root->~KOVStepXMLNode();
  _nodes.clear();
  _root = nullptr;
}

void KOVStepXMLNodeContainer::ReleaseCachedObjects() {
  _cachesObjects = false;
  // The documents that still use a referenced file keep it; the tree no longer does.
  _openedDocuments.clear();
  // Moved out first: an object released here may release another cached object of this tree.
  std::vector<KOVBaseUnknown_var> released;
  for (KOVStepXMLNode* node : _nodes)
    if (node->cachedObject) released.push_back(std::move(node->cachedObject)), node->cachedObject = nullptr;
  if (_root && _root->cachedObject) released.push_back(std::move(_root->cachedObject)), _root->cachedObject = nullptr;
  released.clear();
}

const KOVStepXMLNodeContainer::TextSlot* KOVStepXMLNodeContainer::FindTextSlot(std::string_view text,
                                                                             std::uint32_t hash) const {
  if (_textSlots.empty()) return nullptr;
  const size_t mask = _textSlots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const TextSlot& slot = _textSlots[at];
    if (!slot.text || (slot.hash == hash && slot.text->str() == text)) return &slot;
  }
}

const KOVDXUnicodeString* KOVStepXMLNodeContainer::Intern(std::string_view text) {
  // Every new node starts with the empty name and type.
  if (text.empty() && _empty) return _empty;
  const std::uint32_t hash = TextHashOf(text);
  const TextSlot* found = FindTextSlot(text, hash);
  if (found && found->text) return found->text;
  if ((_texts.size() + 1) * 4 > _textSlots.size() * 3) {
    std::vector<TextSlot> old = std::move(_textSlots);
    _textSlots.assign(std::max<size_t>(64, old.size() * 2), TextSlot{});
    for (const TextSlot& slot : old)
      if (slot.text) *const_cast<TextSlot*>(FindTextSlot(slot.text->str(), slot.hash)) = slot;
  }
  const KOVDXUnicodeString* stored = &_texts.emplace_back(text);
  *const_cast<TextSlot*>(FindTextSlot(text, hash)) = TextSlot{hash, stored};
  if (text.empty()) _empty = stored;
  return stored;
}

const KOVDXUnicodeString* KOVStepXMLNodeContainer::FindInterned(std::string_view text) const {
  const TextSlot* found = FindTextSlot(text, TextHashOf(text));
  return found ? found->text : nullptr;
}

size_t KOVStepXMLNodeContainer::RoomFor(size_t bytes) {
  size_t room = 16;
  while (room < bytes) room *= 2;
  return room;
}

namespace {
size_t RoomClass(size_t room) {
  size_t index = 0;
  while ((size_t{16} << index) < room) ++index;
  return index;
}
}  // namespace

void* KOVStepXMLNodeContainer::TakeRoom(size_t room) {
  if (room > kLargestPooledRoom) return ::operator new(room);
  void*& free = _freeRooms[RoomClass(room)];
  if (free) {
    void* place = free;
    free = *static_cast<void**>(place);
    return place;
  }
  if (_roomLeft < room) {
    // What is left of the old block is too small for this room: it is taken for the free lists.
    while (_roomLeft >= 16) {
      size_t piece = kLargestPooledRoom;
      while (piece > _roomLeft) piece /= 2;
      GiveBackRoom(_roomAt, piece);
      _roomAt += piece;
      _roomLeft -= piece;
    }
    _roomBlocks.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[kRoomBlockBytes]));
    _roomAt = _roomBlocks.back().get();
    _roomLeft = kRoomBlockBytes;
  }
  void* place = _roomAt;
  _roomAt += room;
  _roomLeft -= room;
  return place;
}

void KOVStepXMLNodeContainer::GiveBackRoom(void* place, size_t room) {
  if (!place) return;
  if (room > kLargestPooledRoom) {
    ::operator delete(place);
    return;
  }
  void*& free = _freeRooms[RoomClass(room)];
  *static_cast<void**>(place) = free;
  free = place;
}

KOVStepXMLNode* KOVStepXMLNodeContainer::NodeAt(size_t position) const {
  unsigned char* place = _blocks[position / kNodesPerBlock]->bytes + sizeof(KOVStepXMLNode) * (position % kNodesPerBlock);
  return std::launder(reinterpret_cast<KOVStepXMLNode*>(place));
}

KOVStepXMLNode* KOVStepXMLNodeContainer::NewNode() {
  if (_usedInBlock == kNodesPerBlock) {
    // Left uninitialised: each node is constructed in place when it is made.
    _blocks.push_back(std::unique_ptr<Block>(new Block));
    _usedInBlock = 0;
  }
  void* place = _blocks.back()->bytes + sizeof(KOVStepXMLNode) * _usedInBlock++;
  return new (place) KOVStepXMLNode(this, _root);
}

// AP242 XML files hold about one node per 180 bytes, half of them with generated ids that the table
// leaves out; it is kept at most three quarters full.
void KOVStepXMLNodeContainer::ReserveForFileSize(std::uint64_t bytes) {
  const size_t expected = static_cast<size_t>(bytes / 180);
  const size_t indexed = expected / 2;
  if (indexed * 4 > _slots.size() * 3) Grow(PowerOfTwoAtLeast(indexed * 4 / 3 + 1));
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
  if (!_root) {
    _rootPosition = _nodes.size();
    _root = NewNode();
  }
  _root->root = nullptr;
  node = _root;
  return S_OK;
}

KOVStepXMLNode* KOVStepXMLNodeContainer::CreateNode(const KOVUnicodeString& uid) {
  return uid.IsNull() ? nullptr : AddNode(uid, FindNode(uid) != nullptr);
}

KOVStepXMLNode* KOVStepXMLNodeContainer::AddNode(KOVUnicodeString uid, bool known, bool indexed) {
  if (_nodes.size() >= UINT32_MAX - 2) return nullptr;
  KOVStepXMLNode* node = NewNode();
  node->uid = std::move(uid);
  _nodes.push_back(node);
  if (!known && indexed) Index(static_cast<std::uint32_t>(_nodes.size()));
  return node;
}

void KOVStepXMLNodeContainer::Index(std::uint32_t node) {
  if ((_filled + 1) * 4 > _slots.size() * 3) Grow(PowerOfTwoAtLeast((_filled + 1) * 2));
  // The slot names the node's place in the blocks, not in the list: a look-up goes straight to the node.
  const size_t index = node - 1;
  const size_t position = index + (_root && _rootPosition <= index ? 1 : 0);
  Insert(HashOf(_nodes[index]->uid.str()), static_cast<std::uint32_t>(position + 1));
}

// Every node whose uid has the generated form was made so far with a generated id, never indexed.
void KOVStepXMLNodeContainer::IndexGeneratedIds() {
  _generatedFormSeen = true;
  for (size_t i = 0; i < _nodes.size(); ++i)
    if (_nodes[i]->uid.StartsWith(kGeneratedPrefix)) Index(static_cast<std::uint32_t>(i + 1));
}

HRESULT KOVStepXMLNodeContainer::GetOrCreateNode(const KOVUnicodeString& uid, KOVStepXMLNode*& node) {
  node = FindNode(uid);
  if (!node && !uid.IsNull()) node = AddNode(uid, false);
  return S_OK;
}

KOVStepXMLNode* KOVStepXMLNodeContainer::FindNode(const KOVUnicodeString& uid) const {
  // The first look-up of the generated form enters the generated ids made so far.
  if (!_generatedFormSeen && uid.StartsWith(kGeneratedPrefix))
    const_cast<KOVStepXMLNodeContainer*>(this)->IndexGeneratedIds();
  if (_slots.empty()) return nullptr;
  const std::uint32_t hash = HashOf(uid.str());
  const size_t mask = _slots.size() - 1;
  for (size_t at = hash & mask; _slots[at].node; at = (at + 1) & mask) {
    const Slot& slot = _slots[at];
    if (slot.hash != hash) continue;
    KOVStepXMLNode* node = NodeAt(slot.node - 1);
    if (node->uid == uid) return node;
  }
  return nullptr;
}

KOVStepXMLNodeContainer::ElementIds KOVStepXMLNodeContainer::ReadElementIds(const KOVISAXAttributes* attributes) {
  ElementIds ids;
  ReadElementIds(attributes, ids);
  return ids;
}

void KOVStepXMLNodeContainer::ReadElementIds(const KOVISAXAttributes* attributes, ElementIds& ids) {
  ids.hasUid = ids.hasUidRef = false;
  ids.uid.Assign({});
  ids.uidRef.Assign({});
  ids.type.Assign({});
  if (!attributes) return;
  // One pass over the attributes, comparing names in the parser's own text: this runs for every element.
  const size_t count = attributes->GetLength();
  size_t typeAt = count;
  for (size_t i = 0; i < count; ++i) {
    if (!ids.hasUid && attributes->QNameIs(i, "uid")) {
      ids.hasUid = true;
      attributes->ReadValue(i, ids.uid);
    } else if (!ids.hasUidRef && attributes->QNameIs(i, "uidRef")) {
      ids.hasUidRef = true;
      attributes->ReadValue(i, ids.uidRef);
    } else if (typeAt == count && attributes->LocalNameMatches(i, "type")) {
      typeAt = i;
    }
  }
  // The type only counts for an element with a uid or a reference.
  if ((!ids.uid.IsNull() || !ids.uidRef.IsNull()) && typeAt < count) attributes->ReadValue(typeAt, ids.type);
}

HRESULT KOVStepXMLNodeContainer::CreateElementNode(const KOVUnicodeString& elementName,
                                                   const KOVISAXAttributes* attributes, KOVStepXMLNode*& node,
                                                   bool& isReference) {
  ElementIds ids = ReadElementIds(attributes);
  return CreateElementNode(Intern(elementName.str()), ids, node, isReference);
}

HRESULT KOVStepXMLNodeContainer::CreateElementNode(const KOVDXUnicodeString* elementName, ElementIds& ids,
                                                   KOVStepXMLNode*& node, bool& isReference, NodeOrigin* origin) {
  node = nullptr;
  isReference = false;
  NodeOrigin made = NodeOrigin::Known;
  // An empty uid or uidRef counts as absent, so that the element still gets a node of its own.
  const bool byReference = ids.uid.IsNull() && !ids.uidRef.IsNull();
  KOVUnicodeString& given = byReference ? ids.uidRef : ids.uid;
  const bool found = !given.IsNull();
  KOVUnicodeString uid;
  if (found) node = FindNode(given);
  // A uid of the generated form may name one of this tree's own nodes: it is merged as before, not reported.
  if (node && !byReference && !node->GetName().IsNull() && !given.StartsWith(kGeneratedPrefix)) {
    node = AddNode(std::move(given), true);
    if (!node) return E_FAIL;
    made = NodeOrigin::RepeatedUid;
  } else if (!node) {
    made = found && byReference ? NodeOrigin::ForwardReference : NodeOrigin::Made;
    // Generated ids never repeat one another: they enter the uid table only once the file uses their form.
    if (!found) {
      // One allocation: most elements of a file are wrappers that get a generated id.
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, _generatedIdCounter++).ptr;
      std::string text;
      text.reserve(kGeneratedPrefix.size() + static_cast<size_t>(end - digits));
      text.append(kGeneratedPrefix).append(digits, end);
      uid = KOVUnicodeString(std::move(text));
    }
    if (found)
      node = AddNode(std::move(given), false);
    else
      node = _generatedFormSeen ? CreateNode(uid) : AddNode(std::move(uid), false, false);
    if (!node) return E_FAIL;
  }
  if (!byReference) {
    node->SetInternedName(elementName);
    if (elementName->str() == "PartView") {
      ++_partViewCount;
      _hasContent = true;
    } else if (elementName->str() == "ProductConcept") {
      _hasContent = true;
    }
  } else {
    isReference = true;
  }
  if (!ids.type.IsNull()) node->SetType(UnprefixedType(ids.type.str()));
  if (origin) *origin = made;
  return S_OK;
}

bool KOVStepXMLNodeContainer::FindOpenedDocument(const std::string& file, KOVBaseUnknown_var& document,
                                                 HRESULT& result) const {
  auto it = _openedDocuments.find(file);
  if (it == _openedDocuments.end()) return false;
  document = it->second.first;
  result = it->second.second;
  return true;
}

void KOVStepXMLNodeContainer::KeepOpenedDocument(const std::string& file, KOVBaseUnknown* document, HRESULT result) {
  if (!_cachesObjects) return;
  _openedDocuments[file] = {KOVBaseUnknown_var(document), result};
}
