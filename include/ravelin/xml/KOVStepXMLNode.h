// KOVStepXMLNode: one object of a parsed AP242 XML file, with its ranked children and attributes.
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVDXUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// A node is owned by its container; children links and the root pointer never own, and links
// may form cycles. Ranks: smaller is nearer to the owning object and wins.
class KOVStepXMLNode : public KOVBaseUnknown {
 public:
  struct ChildLinks {
    KOVDXUnicodeString tag;
    std::vector<KOVStepXMLNode*> nodes;
    int rank = 0;
  };
  struct Attribute {
    KOVUnicodeString value;
    int rank = 0;
  };

  explicit KOVStepXMLNode(KOVStepXMLNode* rootNode);

  const KOVUnicodeString& GetName() const { return _name; }
  void SetName(const KOVUnicodeString& name) { _name = name; }

  // E_INVALIDARG for an empty value; a stored value stays unless the new rank is smaller.
  HRESULT SetAttribute(const KOVDXUnicodeString& name, const KOVUnicodeString& value, int rank);
  KOVUnicodeString GetAttribute(const KOVDXUnicodeString& name) const;

  // E_INVALIDARG for a null child. A greater rank than the tag's is ignored, a smaller one replaces
  // the tag's links, an equal one appends.
  HRESULT AddChild(const KOVDXUnicodeString& tag, KOVStepXMLNode* child, int rank);
  KOVStepXMLNode* GetFirstChild(const KOVDXUnicodeString& tag) const;
  // Appends the tag's nodes in link order; the list is not cleared.
  void GetChildren(const KOVDXUnicodeString& tag, std::vector<KOVStepXMLNode*>& list) const;

  // The "Id" attribute, else the id of the exchange-identification Identifier, else of the last one.
  KOVUnicodeString GetIdentifier() const;

  // The whole children table, tags in the order of their first link.
  const std::vector<ChildLinks>& GetChildTable() const { return _children; }
  // Attribute names in ascending order, for walks that must not depend on hashing.
  std::vector<std::pair<std::string, Attribute>> GetSortedAttributes() const;

  KOVUnicodeString type;
  KOVUnicodeString uid;
  KOVStepXMLNode* root = nullptr;
  KOVBaseUnknown_var cachedObject;

 protected:
  ~KOVStepXMLNode() override;

 private:
  KOVUnicodeString IdentifierVisiting(std::vector<const KOVStepXMLNode*>& visiting, size_t& budget) const;

  KOVUnicodeString _name;
  std::vector<ChildLinks> _children;
  std::unordered_map<std::string, size_t> _childIndex;
  std::unordered_map<std::string, Attribute> _attributes;
};
