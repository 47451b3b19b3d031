// KOVStepXMLNode: rank rules of children and attributes, and the identifier of a node.
#include "KOVStepXMLNode.h"

#include <algorithm>
#include <memory>
#include <new>

#include "KOVStepXMLNodeContainer.h"

KOVStepXMLNode::KOVStepXMLNode(KOVStepXMLNodeContainer* owner, KOVStepXMLNode* rootNode)
    : root(rootNode), _owner(owner), _name(owner->Intern("")), _type(_name) {}

template <class T>
void KOVStepXMLNode::Append(Array<T>& array, T value) {
  if (array.size == array.capacity) {
    // Rooms are powers of two: the capacity is what the room holds.
    const size_t room = KOVStepXMLNodeContainer::RoomFor(sizeof(T) * (array.capacity ? array.capacity * 2u : 1u));
    T* grown = static_cast<T*>(_owner->TakeRoom(room));
    std::uninitialized_move(array.data, array.data + array.size, grown);
    std::destroy(array.data, array.data + array.size);
    if (array.data) _owner->GiveBackRoom(array.data, KOVStepXMLNodeContainer::RoomFor(sizeof(T) * array.capacity));
    array.data = grown;
    array.capacity = static_cast<std::uint32_t>(room / sizeof(T));
  }
  new (array.data + array.size) T(std::move(value));
  ++array.size;
}

// The container frees its pooled rooms all at once: only the entries and a large room go here.
template <class T>
void KOVStepXMLNode::Free(Array<T>& array) {
  std::destroy(array.data, array.data + array.size);
  const size_t room = KOVStepXMLNodeContainer::RoomFor(sizeof(T) * array.capacity);
  if (array.data && room > KOVStepXMLNodeContainer::kLargestPooledRoom) _owner->GiveBackRoom(array.data, room);
  array = Array<T>{};
}

KOVStepXMLNode::~KOVStepXMLNode() {
  root = nullptr;
  cachedObject = nullptr;
  Free(_links);
  Free(_tags);
  Free(_attributes);
}

ULONG KOVStepXMLNode::Release() {
  const ULONG count = RefCount();
  return count <= 1 ? count : KOVBaseUnknown::Release();
}

void KOVStepXMLNode::SetName(const KOVUnicodeString& name) { _name = _owner->Intern(name.str()); }
void KOVStepXMLNode::SetType(std::string_view type) { _type = _owner->Intern(type); }

HRESULT KOVStepXMLNode::SetAttribute(const KOVDXUnicodeString& name, KOVUnicodeString value, int rank) {
  if (value.IsNull()) return E_INVALIDARG;
  return SetInternedAttribute(_owner->Intern(name.str()), std::move(value), rank);
}

HRESULT KOVStepXMLNode::SetInternedAttribute(Text key, KOVUnicodeString value, int rank) {
  if (value.IsNull()) return E_INVALIDARG;
  for (AttributeEntry& entry : _attributes) {
    if (entry.name != key) continue;
    if (rank < entry.attribute.rank) entry.attribute = Attribute{std::move(value), rank};
    return S_OK;
  }
  Append(_attributes, AttributeEntry{key, Attribute{std::move(value), rank}});
  return S_OK;
}

KOVUnicodeString KOVStepXMLNode::GetAttribute(const KOVDXUnicodeString& name) const {
  Text key = _owner->FindInterned(name.str());
  if (key)
    for (const AttributeEntry& entry : _attributes)
      if (entry.name == key) return entry.attribute.value;
  return {};
}

const KOVStepXMLNode::Tag* KOVStepXMLNode::FindTag(Text tag) const {
  for (const Tag& entry : _tags)
    if (entry.tag == tag) return &entry;
  return nullptr;
}

HRESULT KOVStepXMLNode::AddChild(const KOVDXUnicodeString& tag, KOVStepXMLNode* child, int rank) {
  if (!child) return E_INVALIDARG;
  return AddInternedChild(_owner->Intern(tag.str()), child, rank);
}

HRESULT KOVStepXMLNode::AddInternedChild(Text key, KOVStepXMLNode* child, int rank) {
  if (!child) return E_INVALIDARG;
  Tag* entry = const_cast<Tag*>(FindTag(key));
  if (!entry) {
    Append(_tags, Tag{key, rank, _links.size});
    Append(_links, Link{key, child});
    return S_OK;
  }
  if (rank > entry->rank) return S_OK;
  if (rank < entry->rank) {
    // The tag's first link keeps its place, so that the tags stay in the order of their first link.
    entry->rank = rank;
    _links[entry->first].node = child;
    const std::uint32_t first = entry->first;
    size_t kept = first + 1;
    for (size_t i = first + 1; i < _links.size; ++i)
      if (_links[i].tag != key) _links[kept++] = _links[i];
    if (kept != _links.size) {
      _links.size = static_cast<std::uint32_t>(kept);
      for (Tag& other : _tags) {
        if (other.first <= first) continue;
        std::uint32_t position = first + 1;
        while (_links[position].tag != other.tag) ++position;
        other.first = position;
      }
    }
    return S_OK;
  }
  Append(_links, Link{key, child});
  return S_OK;
}

KOVStepXMLNode* KOVStepXMLNode::GetFirstChild(const KOVDXUnicodeString& tag) const {
  return GetFirstChildNamed(tag.str());
}

KOVStepXMLNode* KOVStepXMLNode::GetFirstChildNamed(std::string_view tag) const {
  Text key = _owner->FindInterned(tag);
  const Tag* entry = key ? FindTag(key) : nullptr;
  return entry ? _links[entry->first].node : nullptr;
}

void KOVStepXMLNode::GetChildren(const KOVDXUnicodeString& tag, std::vector<KOVStepXMLNode*>& list) const {
  Text key = _owner->FindInterned(tag.str());
  const Tag* entry = key ? FindTag(key) : nullptr;
  if (!entry) return;
  for (size_t i = entry->first; i < _links.size; ++i)
    if (_links[i].tag == key) list.push_back(_links[i].node);
}

std::vector<KOVStepXMLNode::ChildLinks> KOVStepXMLNode::GetChildTable() const {
  std::vector<ChildLinks> table;
  for (const Tag& entry : _tags) {
    ChildLinks links{*entry.tag, {}, entry.rank};
    for (size_t i = entry.first; i < _links.size; ++i)
      if (_links[i].tag == entry.tag) links.nodes.push_back(_links[i].node);
    table.push_back(std::move(links));
  }
  return table;
}

std::vector<std::pair<std::string, KOVStepXMLNode::Attribute>> KOVStepXMLNode::GetSortedAttributes() const {
  std::vector<std::pair<std::string, Attribute>> out;
  for (const AttributeEntry& entry : _attributes) out.emplace_back(entry.name->str(), entry.attribute);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

namespace {
// Roles read for one identifier, at most. Real files need one or two; without a bound a long chain
// of roles overflows the stack, and roles shared by several identifiers are read again for each
// one, which grows exponentially with the chain.
constexpr size_t kRoleReadBudget = 1024;
}  // namespace

KOVUnicodeString KOVStepXMLNode::GetIdentifier() const {
  std::vector<const KOVStepXMLNode*> visiting;
  size_t budget = kRoleReadBudget;
  return IdentifierVisiting(visiting, budget);
}

// Role references may form cycles: a node met again while its own identifier is being read
// answers an empty identifier, and so does every node read once the budget is spent.
KOVUnicodeString KOVStepXMLNode::IdentifierVisiting(std::vector<const KOVStepXMLNode*>& visiting,
                                                    size_t& budget) const {
  KOVUnicodeString id = GetAttribute("Id");
  if (!id.IsNull()) return id;
  if (budget == 0 || std::find(visiting.begin(), visiting.end(), this) != visiting.end()) return {};
  --budget;
  KOVStepXMLNode* container = GetFirstChild("IdentifierContainer");
  if (!container) return {};
  std::vector<KOVStepXMLNode*> identifiers;
  container->GetChildren("Identifier", identifiers);
  visiting.push_back(this);
  KOVUnicodeString candidate;
  for (KOVStepXMLNode* identifier : identifiers) {
    candidate = identifier->GetAttribute("id");
    KOVStepXMLNode* role = identifier->GetFirstChild("idRoleRef");
    if (role && role->IdentifierVisiting(visiting, budget).Compare("exchange identification information") > 0) break;
  }
  visiting.pop_back();
  return candidate;
}
