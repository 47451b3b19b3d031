// Node tree rules: generated ids, references, types, ranks of children and attributes, identifiers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KOVStepXMLNodeContainer.h"

namespace {
// An attribute list held in memory, so nodes can be built without running a parser.
class Attrs : public KOVISAXAttributes {
 public:
  Attrs(std::vector<std::pair<std::string, std::string>> items) : _items(std::move(items)) {}
  size_t GetLength() const override { return _items.size(); }
  KOVUnicodeString GetLocalName(size_t i) const override {
    const std::string& q = _items[i].first;
    // Cuts after the first colon: xsi:type gives type, and a name without a colon is returned
    // whole.
    return KOVUnicodeString(q.substr(q.find(':') == std::string::npos ? 0 : q.find(':') + 1));
  }
  KOVUnicodeString GetQName(size_t i) const override { return KOVUnicodeString(_items[i].first); }
  KOVUnicodeString GetValue(size_t i) const override { return KOVUnicodeString(_items[i].second); }
  // Compares the full qualified name, so type does not find xsi:type. The first match wins; if
  // there is none, value is emptied and S_FALSE returned, so no old value remains.
  HRESULT GetValue(const KOVUnicodeString& q, KOVUnicodeString& value) const override {
    for (const auto& [name, v] : _items)
      if (name == q.str()) {
        value = KOVUnicodeString(v);
        return S_OK;
      }
    value = KOVUnicodeString();
    return S_FALSE;
  }

 private:
  std::vector<std::pair<std::string, std::string>> _items;
};

// A container that already has its root node. The node pointers handed out belong to the container
// and must not be used after it is gone.
struct Container {
  Container() {
    c.Attach(new KOVStepXMLNodeContainer);
    c->CreateRootNode(root);
  }
  // Makes a node the way a start tag would. Passing origin selects the overload that takes an
  // interned name and ids read beforehand; without it the name and attributes go in directly. Both
  // ways must agree, so tests may use either.
  KOVStepXMLNode* Element(const char* name, std::vector<std::pair<std::string, std::string>> attrs,
                          bool* isRef = nullptr, KOVStepXMLNodeContainer::NodeOrigin* origin = nullptr) {
    Attrs a(std::move(attrs));
    KOVStepXMLNode* node = nullptr;
    bool ref = false;
    KOVStepXMLNodeContainer::ElementIds ids = KOVStepXMLNodeContainer::ReadElementIds(&a);
    const HRESULT made = origin ? c->CreateElementNode(c->Intern(name), ids, node, ref, origin)
                                : c->CreateElementNode(name, &a, node, ref);
    EXPECT_EQ(made, S_OK);
    if (isRef) *isRef = ref;
    return node;
  }
  KOVVar<KOVStepXMLNodeContainer> c;
  KOVStepXMLNode* root = nullptr;
};

TEST(XmlNode, GeneratedIdsCountPerContainer) {
  // The second round expects the same numbers, which shows that the counter belongs to the
  // container and not to the process.
  for (int round = 0; round < 2; ++round) {
    Container t;
    EXPECT_EQ(t.Element("Versions", {})->uid.str(), "VirtualContainerID_0");
    // An empty uid counts as no uid, so the node gets the next generated one.
    EXPECT_EQ(t.Element("Views", {{"uid", ""}})->uid.str(), "VirtualContainerID_1");
    KOVStepXMLNode* none = nullptr;
    // Starts as true so that the check below proves the call sets it.
    bool ref = true;
    EXPECT_EQ(t.c->CreateElementNode("Items", nullptr, none, ref), S_OK);
    EXPECT_EQ(none->uid.str(), "VirtualContainerID_2");
    EXPECT_FALSE(ref);
  }
}

TEST(XmlNode, ReferencesAndDefinitionsShareOneNode) {
  using Origin = KOVStepXMLNodeContainer::NodeOrigin;
  Container t;
  bool ref = false;
  Origin origin = Origin::Made;
  // A reference to a uid not seen yet makes the node in advance. The element name Related belongs
  // to the reference and not to the target, so the name stays empty until the definition; the type
  // is taken over, without its prefix.
  KOVStepXMLNode* forward = t.Element("Related", {{"uidRef", "pv1"}, {"xsi:type", "n0:Ignored"}}, &ref, &origin);
  EXPECT_TRUE(ref);
  EXPECT_EQ(origin, Origin::ForwardReference);
  EXPECT_EQ(forward->GetName().str(), "");
  EXPECT_EQ(forward->GetType().str(), "Ignored");
  // The definition finds the node made in advance and fills in its name. Pointers taken from the
  // earlier reference therefore stay valid.
  KOVStepXMLNode* defined = t.Element("PartVersion", {{"uid", "pv1"}}, &ref, &origin);
  EXPECT_FALSE(ref);
  EXPECT_EQ(origin, Origin::Known);
  EXPECT_EQ(defined, forward);
  EXPECT_EQ(defined->GetName().str(), "PartVersion");
  EXPECT_EQ(defined->GetType().str(), "Ignored");  // a definition without type keeps the old one
  EXPECT_EQ(t.Element("Related", {{"uidRef", "pv1"}}, &ref, &origin), defined);
  EXPECT_EQ(origin, Origin::Known);
  // A second definition of the uid is read apart: references still reach the first, which it leaves unchanged.
  KOVStepXMLNode* again = t.Element("PartView", {{"uid", "pv1"}, {"xsi:type", "PartView"}}, &ref, &origin);
  EXPECT_EQ(origin, Origin::RepeatedUid);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, defined);
  EXPECT_EQ(again->uid.str(), "pv1");
  EXPECT_EQ(again->GetName().str(), "PartView");
  EXPECT_EQ(again->GetType().str(), "PartView");
  EXPECT_EQ(defined->GetName().str(), "PartVersion");
  EXPECT_EQ(defined->GetType().str(), "Ignored");
  // Lookup by uid still leads to the first definition, although two nodes now carry pv1.
  EXPECT_EQ(t.c->FindNode("pv1"), defined);
  // Uids from the file do not use up generated numbers, so the first generated one is still 0.
  EXPECT_EQ(t.Element("Items", {}, &ref, &origin)->uid.str(), "VirtualContainerID_0");
  EXPECT_EQ(origin, Origin::Made);
  // The only part view here is the repeated definition, so it is counted even though lookup does
  // not reach it.
  EXPECT_EQ(t.c->GetPartViewCount(), 1u);
  EXPECT_TRUE(t.c->HasContent());
  EXPECT_EQ(defined->root, t.root);
  EXPECT_EQ(t.root->root, nullptr);
  EXPECT_TRUE(t.root->uid.IsNull());
  EXPECT_EQ(t.c->FindNode(""), nullptr);
}

TEST(XmlNode, TypeKeepsThePartAfterOnePrefix) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"ns:PartView", "PartView"}, {"PartView", "PartView"}, {"a:b:c", "a:b:c"}};
  for (const auto& [text, expected] : cases) {
    // A new container for each case, since a second p in the same one would be a repeated
    // definition.
    Container t;
    EXPECT_EQ(t.Element("Part", {{"uid", "p"}, {"xsi:type", text}})->GetType().str(), expected) << text;
  }
}

// Ranks in order are a 2, b 2, c 1, d 3, e 1. a and b are kept at first, c drops both, d is
// ignored and e joins c, which leaves c and e in order of arrival. An ignored child still returns
// S_OK.
TEST(XmlNode, ChildrenKeepTheSmallestRank) {
  Container t;
  KOVStepXMLNode* parent = t.c->CreateNode("parent");
  std::vector<KOVStepXMLNode*> kids;
  for (const char* uid : {"a", "b", "c", "d", "e"}) kids.push_back(t.c->CreateNode(uid));
  const int ranks[] = {2, 2, 1, 3, 1};
  for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(parent->AddChild("Tag", kids[i], ranks[i]), S_OK);
  std::vector<KOVStepXMLNode*> out;
  parent->GetChildren("Tag", out);
  EXPECT_EQ(out, (std::vector<KOVStepXMLNode*>{kids[2], kids[4]}));
  EXPECT_EQ(parent->GetFirstChild("Tag"), kids[2]);
  EXPECT_EQ(parent->GetFirstChild("Other"), nullptr);
  EXPECT_EQ(parent->AddChild("Tag", nullptr, 0), E_INVALIDARG);
}

// The uid table finds nodes by their place in the arena, which the root takes wherever it is made.
TEST(XmlNode, NodesMadeBeforeAndAfterTheRootAreFound) {
  KOVVar<KOVStepXMLNodeContainer> c;
  c.Attach(new KOVStepXMLNodeContainer);
  KOVStepXMLNode* before = c->CreateNode("before");
  KOVStepXMLNode* generated = nullptr;
  bool ref = false;
  // A node with a generated uid is also made before the root, so both kinds of uid are looked up
  // after the root has taken its place.
  EXPECT_EQ(c->CreateElementNode("Items", nullptr, generated, ref), S_OK);
  KOVStepXMLNode* root = nullptr;
  c->CreateRootNode(root);
  KOVStepXMLNode* after = c->CreateNode("after");
  EXPECT_EQ(c->FindNode("before"), before);
  EXPECT_EQ(c->FindNode("after"), after);
  EXPECT_EQ(c->FindNode(generated->uid), generated);
  EXPECT_NE(root, before);
  EXPECT_NE(root, after);
}

// Nodes that grow side by side take and give back room from one pool: none may see another's entries,
// small or past the pooled sizes, and a smaller rank still drops a grown tag's links.
TEST(XmlNode, NodesGrowingSideBySideKeepTheirOwnEntries) {
  Container t;
  KOVStepXMLNode* parents[] = {t.c->CreateNode("p0"), t.c->CreateNode("p1")};
  std::vector<KOVStepXMLNode*> kids;
  for (int i = 0; i < 600; ++i) kids.push_back(t.c->CreateNode("k" + std::to_string(i)));
  for (int i = 0; i < 600; ++i)
    for (int p = 0; p < 2; ++p) {
      // Every third child goes to Many, 200 of 600. The others spread over T0 to T39, which makes
      // 41 tags per parent.
      const std::string tag = i % 3 == 0 ? "Many" : "T" + std::to_string(i % 40);
      // The second parent's children are shifted by seven, so an entry taken from the other parent
      // would show up as a wrong pointer.
      EXPECT_EQ(parents[p]->AddChild(KOVDXUnicodeString(tag), kids[(i + p * 7) % 600], 5), S_OK);
      // Long values live on the heap: moved, never copied over, when a node's room grows.
      if (i < 80) {
        EXPECT_EQ(parents[p]->SetAttribute(KOVDXUnicodeString("A" + std::to_string(i)),
                                           KOVUnicodeString(std::string(40, 'a' + p) + std::to_string(i)), 1),
                  S_OK);
      }
    }
  for (int p = 0; p < 2; ++p) {
    std::vector<KOVStepXMLNode*> many;
    parents[p]->GetChildren("Many", many);
    ASSERT_EQ(many.size(), 200u);
    // The j-th entry under Many was added at i = 3j, so for the second parent j = 1 must give
    // kids[10].
    for (size_t j = 0; j < many.size(); ++j) EXPECT_EQ(many[j], kids[(j * 3 + p * 7) % 600]);
    EXPECT_EQ(parents[p]->GetChildTable().size(), 41u);
    for (int i = 0; i < 80; ++i)
      EXPECT_EQ(parents[p]->GetAttribute(KOVDXUnicodeString("A" + std::to_string(i))).str(),
                std::string(40, 'a' + p) + std::to_string(i));
  }
  // Rank 2 is below 5, so this one link replaces all 200. The tag itself stays, and the table
  // still has 41 entries.
  EXPECT_EQ(parents[0]->AddChild("Many", kids[1], 2), S_OK);
  std::vector<KOVStepXMLNode*> kept;
  parents[0]->GetChildren("Many", kept);
  EXPECT_EQ(kept, std::vector<KOVStepXMLNode*>{kids[1]});
  EXPECT_EQ(parents[0]->GetChildTable().size(), 41u);
  // The other tags must survive the drop. T1 was reached by fifteen values, 1, 41 up to 561; five
  // of them, 81, 201, 321, 441 and 561, went to Many.
  std::vector<KOVStepXMLNode*> other;
  parents[0]->GetChildren("T1", other);
  EXPECT_EQ(other.size(), 10u);  // i = 1 + 40k, less those that are multiples of 3
}

// Equal ranks behave differently from children: a second child of the same rank is added, but a
// second value is ignored, though the call returns S_OK. So B is dropped, and C replaces A because
// 1 is below 2.
TEST(XmlNode, AttributesKeepTheFirstValueAtTheSmallestRank) {
  Container t;
  KOVStepXMLNode* n = t.c->CreateNode("n");
  EXPECT_EQ(n->SetAttribute("X", "A", 2), S_OK);
  EXPECT_EQ(n->SetAttribute("X", "B", 2), S_OK);
  EXPECT_EQ(n->GetAttribute("X").str(), "A");
  EXPECT_EQ(n->SetAttribute("X", "C", 1), S_OK);
  EXPECT_EQ(n->GetAttribute("X").str(), "C");
  // An empty value is refused, so a later read looks the same as for an attribute that was never
  // set.
  EXPECT_EQ(n->SetAttribute("Y", "", 0), E_INVALIDARG);
  EXPECT_EQ(n->GetAttribute("Y").str(), "");
}

TEST(XmlNode, IdentifierRules) {
  Container t;
  // Builds node, IdentifierContainer, Identifier and optional idRoleRef, the path GetIdentifier
  // follows. The derived uids, such as cycle_a_ids, let a test find the inner nodes again.
  auto identified = [&](const char* uid, std::vector<std::pair<const char*, KOVStepXMLNode*>> ids) {
    KOVStepXMLNode* node = t.c->CreateNode(uid);
    KOVStepXMLNode* box = t.c->CreateNode(std::string(uid) + "_ids");
    node->AddChild("IdentifierContainer", box, 0);
    int k = 0;
    for (const auto& [id, role] : ids) {
      KOVStepXMLNode* identifier = t.c->CreateNode(std::string(uid) + "_i" + std::to_string(k++));
      identifier->SetAttribute("id", id, 1);
      if (role) identifier->AddChild("idRoleRef", role, 1);
      box->AddChild("Identifier", identifier, 1);
    }
    return node;
  };
  KOVStepXMLNode* exchange = t.c->CreateNode("role_x");
  exchange->SetAttribute("Id", "Exchange Identification Information", 0);
  KOVStepXMLNode* other = t.c->CreateNode("role_o");
  other->SetAttribute("Id", "supplier part number", 0);

  // The first identifier whose role is the exchange role wins: b, neither the earlier a nor the
  // later c.
  EXPECT_EQ(identified("first_exchange", {{"a", other}, {"b", exchange}, {"c", exchange}})->GetIdentifier().str(), "b");
  // With no exchange role among them the last identifier is taken, whether it has a role or not.
  EXPECT_EQ(identified("last", {{"a", other}, {"b", nullptr}, {"c", other}})->GetIdentifier().str(), "c");
  KOVStepXMLNode* withId = identified("with_id", {{"a", exchange}});
  // The node's own Id comes before its identifiers, even one with the exchange role.
  withId->SetAttribute("Id", "direct", 0);
  EXPECT_EQ(withId->GetIdentifier().str(), "direct");
  EXPECT_EQ(t.c->CreateNode("bare")->GetIdentifier().str(), "");

  // Two role nodes naming each other as their roles: the walk ends.
  KOVStepXMLNode* roleA = identified("cycle_a", {{"A", nullptr}});
  KOVStepXMLNode* roleB = identified("cycle_b", {{"B", roleA}});
  std::vector<KOVStepXMLNode*> ids;
  t.c->FindNode("cycle_a_ids")->GetChildren("Identifier", ids);
  // The loop can be closed only now, because roleB had to exist first. Resolving A asks for the
  // identifier of B, which asks for A again.
  ids[0]->AddChild("idRoleRef", roleB, 1);
  EXPECT_EQ(roleA->GetIdentifier().str(), "A");
  EXPECT_EQ(roleB->GetIdentifier().str(), "B");
}

// Roles whose identifiers have roles again: a long chain must not exhaust the stack, and a chain
// in which every node has two identifiers sharing one role must not be read once per path.
TEST(XmlNode, LongAndSharedChainsOfRolesEnd) {
  Container t;
  // Unlike the helper above, this one needs a role for every identifier, since AddChild refuses a
  // null child.
  auto identified = [&](const std::string& uid, std::vector<std::pair<const char*, KOVStepXMLNode*>> ids) {
    KOVStepXMLNode* node = t.c->CreateNode(uid);
    KOVStepXMLNode* box = t.c->CreateNode(uid + "_ids");
    node->AddChild("IdentifierContainer", box, 0);
    int k = 0;
    for (const auto& [id, role] : ids) {
      KOVStepXMLNode* identifier = t.c->CreateNode(uid + "_i" + std::to_string(k++));
      identifier->SetAttribute("id", id, 1);
      identifier->AddChild("idRoleRef", role, 1);
      box->AddChild("Identifier", identifier, 1);
    }
    return node;
  };
  KOVStepXMLNode* chain = t.c->CreateNode("chain_end");
  // Each node is the role of the next, so finding one identifier may lead through 40000 roles. A
  // walk that recursed once per role would need as many stack frames.
  for (int i = 0; i < 40000; ++i) chain = identified("chain" + std::to_string(i), {{"link", chain}});
  EXPECT_EQ(chain->GetIdentifier().str(), "link");

  KOVStepXMLNode* shared = t.c->CreateNode("shared_end");
  // Both identifiers lead to the same role, so the number of paths doubles at each level, up to 2
  // to the power of 64. The test can finish only if a shared role is not resolved again for each
  // path. No role is the exchange one, so the last identifier wins.
  for (int i = 0; i < 64; ++i) shared = identified("shared" + std::to_string(i), {{"first", shared}, {"second", shared}});
  EXPECT_EQ(shared->GetIdentifier().str(), "second");
}

TEST(XmlNode, AFileUidEqualToAGeneratedOneKeepsTheFirstNode) {
  Container t;
  KOVStepXMLNode* generated = t.Element("Versions", {});
  // The generated uid was there first, so the element from the file gets that same node.
  EXPECT_EQ(t.Element("Part", {{"uid", "VirtualContainerID_0"}}), generated);
  KOVStepXMLNode* fromFile = t.Element("Part", {{"uid", "VirtualContainerID_1"}});
  // The next generated number would be 1, which the file has already taken. The new element must
  // get a node of its own, and lookup must still give the one from the file.
  KOVStepXMLNode* next = t.Element("Views", {});
  EXPECT_NE(next, fromFile);
  EXPECT_EQ(t.c->FindNode("VirtualContainerID_1"), fromFile);
}
}  // namespace
