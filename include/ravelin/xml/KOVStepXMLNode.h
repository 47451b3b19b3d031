// KOVStepXMLNode: one object of a parsed AP242 XML file, with its ranked children and attributes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVDXUnicodeString.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOVStepXMLNodeContainer;

// A node is owned by its container, which holds its memory: children links and the root pointer
// never own, and links may form cycles. Ranks: smaller is nearer to the owning object and wins.
//
// Files hold hundreds of thousands of nodes with a few links and attributes each, so a node keeps
// them in two small flat arrays, and its names (element, tags, attribute names, type) are texts the
// container interns once: no per-node tables, and one comparison of pointers per entry.
class KOV_EXPORT KOVStepXMLNode : public KOVBaseUnknown {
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

  KOVStepXMLNode(KOVStepXMLNodeContainer* owner, KOVStepXMLNode* rootNode);

  // The container's arena holds the node: the last reference never frees it.
  ULONG Release() override;

  const KOVUnicodeString& GetName() const { return *_name; }
  void SetName(const KOVUnicodeString& name);
  // The unprefixed type; empty when the element gave none.
  const KOVUnicodeString& GetType() const { return *_type; }
  void SetType(std::string_view type);

  // E_INVALIDARG for an empty value; a stored value stays unless the new rank is smaller.
  HRESULT SetAttribute(const KOVDXUnicodeString& name, KOVUnicodeString value, int rank);
  KOVUnicodeString GetAttribute(const KOVDXUnicodeString& name) const;

  // E_INVALIDARG for a null child. A greater rank than the tag's is ignored, a smaller one replaces
  // the tag's links, an equal one appends.
  HRESULT AddChild(const KOVDXUnicodeString& tag, KOVStepXMLNode* child, int rank);
  KOVStepXMLNode* GetFirstChild(const KOVDXUnicodeString& tag) const;
  // The same without making a text of the tag, for walks along fixed paths.
  KOVStepXMLNode* GetFirstChildNamed(std::string_view tag) const;
  // Appends the tag's nodes in link order; the list is not cleared.
  void GetChildren(const KOVDXUnicodeString& tag, std::vector<KOVStepXMLNode*>& list) const;

  // The same for a name or tag the container interned (KOVStepXMLNodeContainer::Intern): the reader's path,
  // which looks each text up once per name instead of once per use.
  void SetInternedName(const KOVDXUnicodeString* name) { _name = name; }
  const KOVDXUnicodeString* GetInternedName() const { return _name; }
  HRESULT SetInternedAttribute(const KOVDXUnicodeString* name, KOVUnicodeString value, int rank);
  HRESULT AddInternedChild(const KOVDXUnicodeString* tag, KOVStepXMLNode* child, int rank);

  // The "Id" attribute, else the id of the exchange-identification Identifier, else of the last one.
  KOVUnicodeString GetIdentifier() const;

  // The whole children table, tags in the order of their first link (built for each call).
  std::vector<ChildLinks> GetChildTable() const;
  // Attribute names in ascending order, for walks that must not depend on hashing.
  std::vector<std::pair<std::string, Attribute>> GetSortedAttributes() const;

  // The container that holds the node, for objects that must keep the tree alive.
  KOVStepXMLNodeContainer* GetContainer() const { return _owner; }

  KOVUnicodeString uid;
  KOVStepXMLNode* root = nullptr;
  KOVBaseUnknown_var cachedObject;

 protected:
  ~KOVStepXMLNode() override;

 private:
  friend class KOVStepXMLNodeContainer;
  using Text = const KOVDXUnicodeString*;
  struct Link {
    Text tag;
    KOVStepXMLNode* node;
  };
  // One per tag: its rank and the position of its first link.
  struct Tag {
    Text tag;
    int rank;
    std::uint32_t first;
  };
  struct AttributeEntry {
    Text name;
    Attribute attribute;
  };
  // A node's arrays hold a few entries each: their room comes from the container's own blocks, without
  // a heap allocation and its header per array, and without a per-array free when the tree goes.
  template <class T>
  struct Array {
    T* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
    T* begin() const { return data; }
    T* end() const { return data + size; }
    T& operator[](size_t i) const { return data[i]; }
    T& back() const { return data[size - 1]; }
  };
  template <class T>
  void Append(Array<T>& array, T value);
  template <class T>
  void Free(Array<T>& array);

  const Tag* FindTag(Text tag) const;
  KOVUnicodeString IdentifierVisiting(std::vector<const KOVStepXMLNode*>& visiting, size_t& budget) const;

  KOVStepXMLNodeContainer* _owner;
  Text _name;
  Text _type;
  Array<Link> _links;
  Array<Tag> _tags;
  Array<AttributeEntry> _attributes;
};
