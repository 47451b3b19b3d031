// KOVStepXMLNode: rank rules of children and attributes, and the identifier of a node.
#include "KOVStepXMLNode.h"

#include <algorithm>

KOVStepXMLNode::KOVStepXMLNode(KOVStepXMLNode* rootNode) : root(rootNode) {}

KOVStepXMLNode::~KOVStepXMLNode() {
  root = nullptr;
  cachedObject = nullptr;
}

HRESULT KOVStepXMLNode::SetAttribute(const KOVDXUnicodeString& name, const KOVUnicodeString& value, int rank) {
  if (value.IsNull()) return E_INVALIDARG;
  auto [it, inserted] = _attributes.try_emplace(name.str(), Attribute{value, rank});
  if (!inserted && rank < it->second.rank) it->second = Attribute{value, rank};
  return S_OK;
}

KOVUnicodeString KOVStepXMLNode::GetAttribute(const KOVDXUnicodeString& name) const {
  auto it = _attributes.find(name.str());
  return it == _attributes.end() ? KOVUnicodeString() : it->second.value;
}

HRESULT KOVStepXMLNode::AddChild(const KOVDXUnicodeString& tag, KOVStepXMLNode* child, int rank) {
  if (!child) return E_INVALIDARG;
  auto [it, inserted] = _childIndex.try_emplace(tag.str(), _children.size());
  if (inserted) {
    _children.push_back(ChildLinks{tag, {}, rank});
  }
  ChildLinks& links = _children[it->second];
  if (!links.nodes.empty()) {
    if (rank > links.rank) return S_OK;
    if (rank < links.rank) links.nodes.clear();
  }
  links.rank = rank;
  links.nodes.push_back(child);
  return S_OK;
}

KOVStepXMLNode* KOVStepXMLNode::GetFirstChild(const KOVDXUnicodeString& tag) const {
  auto it = _childIndex.find(tag.str());
  if (it == _childIndex.end() || _children[it->second].nodes.empty()) return nullptr;
  return _children[it->second].nodes.front();
}

void KOVStepXMLNode::GetChildren(const KOVDXUnicodeString& tag, std::vector<KOVStepXMLNode*>& list) const {
  auto it = _childIndex.find(tag.str());
  if (it == _childIndex.end()) return;
  for (KOVStepXMLNode* node : _children[it->second].nodes)
    if (node) list.push_back(node);
}

std::vector<std::pair<std::string, KOVStepXMLNode::Attribute>> KOVStepXMLNode::GetSortedAttributes() const {
  std::vector<std::pair<std::string, Attribute>> out(_attributes.begin(), _attributes.end());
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
  static const KOVDXUnicodeString kIdentifierContainer("IdentifierContainer");
  KOVUnicodeString id = GetAttribute("Id");
  if (!id.IsNull()) return id;
  if (budget == 0 || std::find(visiting.begin(), visiting.end(), this) != visiting.end()) return {};
  --budget;
  KOVStepXMLNode* container = GetFirstChild(kIdentifierContainer);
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
