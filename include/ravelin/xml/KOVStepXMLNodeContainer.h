// KOVStepXMLNodeContainer: owns every node of one parsed AP242 XML file and finds them by uid.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVISAXAttributes.h"
#include "KOVStepXMLNode.h"
#include "KOVUnicodeString.h"

class KOVStepXMLNodeContainer : public KOVBaseUnknown {
 public:
  KOVStepXMLNodeContainer() = default;

  // Creates the root (no uid, not in the uid map); called once.
  HRESULT CreateRootNode(KOVStepXMLNode*& node);
  // Null for an empty uid. A uid already in the map keeps its first node; the new one is still owned here.
  KOVStepXMLNode* CreateNode(const KOVUnicodeString& uid);
  // The node of the uid, created empty on first use (a forward reference); null for an empty uid.
  HRESULT GetOrCreateNode(const KOVUnicodeString& uid, KOVStepXMLNode*& node);
  // The node an opening element defines or refers to ("uid", else "uidRef", else a generated uid).
  HRESULT CreateElementNode(const KOVUnicodeString& elementName, const KOVISAXAttributes* attributes,
                            KOVStepXMLNode*& node, bool& isReference);
  KOVStepXMLNode* FindNode(const KOVUnicodeString& uid) const;

  KOVStepXMLNode* GetRootNode() const { return _root; }
  std::uint64_t GetPartViewCount() const { return _partViewCount; }
  bool HasContent() const { return _hasContent; }
  // Every node with a uid, in creation order.
  const std::vector<KOVStepXMLNode*>& GetNodes() const { return _nodes; }

 protected:
  ~KOVStepXMLNodeContainer() override;

 private:
  std::uint64_t _generatedIdCounter = 0;
  std::uint64_t _partViewCount = 0;
  bool _hasContent = false;
  KOVStepXMLNode* _root = nullptr;
  std::unordered_map<std::string, KOVStepXMLNode*> _uidMap;
  std::vector<KOVStepXMLNode*> _nodes;  // one reference each
};
