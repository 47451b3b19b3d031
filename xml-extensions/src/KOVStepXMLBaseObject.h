// KOVStepXMLBaseObject: the shared base of the configuration objects: the node presented and its PDM answers.
#pragma once
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangeProductLifeCycle.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVVar.h"

// A code base only: subclasses add the interface they present (KOV_EXTENDS). Every answer is read from the node at
// the time of the call; an override in a subclass changes what both interfaces answer.
class KOVStepXMLBaseObject : public KOVIExchangePLMObject, public KOVIExchangeProductLifeCycle {
  KOV_IMPLEMENTS(KOVStepXMLBaseObject, KOVIExchangePLMObject, KOVIExchangeProductLifeCycle)
 public:
  // The node may be null: the object then answers E_FAIL to every operation it supports.
  explicit KOVStepXMLBaseObject(KOVStepXMLNode* node);

  KOVStepXMLNode* GetNode() const { return _node; }
  KOVStepXMLNode* GetRoot() const { return _root; }

  // KOVIExchangePLMObject: owners ("Role", "Person", "Organization" per owner, then "Project"), E_FAIL without
  // any; the revision is the version id.
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& level, KOVUnicodeString& third) override;
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& second) override;
  HRESULT GetApproverInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetRevisionInformation(KOVUnicodeString& revision) override;
  HRESULT GetObjectInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // KOVIExchangeProductLifeCycle. The identifier lists are appended to; both need a part ("Versions", "Part")
  // below the node, which configuration nodes do not have.
  HRESULT GetVersionIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                KOVListValKOVUnicodeString& contexts) override;
  HRESULT GetProductIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                KOVListValKOVUnicodeString& contexts) override;
  HRESULT GetProductName(KOVUnicodeString& name) override;
  // E_FAIL when the node states no version ("/NULL" and "/ANY" state none).
  HRESULT GetVersionId(KOVUnicodeString& version) override;
  // From the version id: its number before the first ".", else its capitals in base 26; at least 1.
  HRESULT GetVersionRank(int& rank) override;
  HRESULT GetCreationDate(KOVUnicodeString& date) override;
  HRESULT GetModificationDate(KOVUnicodeString& date) override;
  HRESULT GetApprovalStatus(KOVUnicodeString& status) override;
  HRESULT GetLifeCycleAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // What the configuration objects answer as their attributes: the node's identifier, its version id (empty for
  // "/NULL" and "/ANY"), its description and its name. E_FAIL without a node.
  HRESULT ReadAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId, KOVUnicodeString& description,
                         KOVUnicodeString& name) const;

 protected:
  ~KOVStepXMLBaseObject() override;
  // The date of that role ("creation" or "update") in the dates of the holder; E_FAIL when it has none.
  static HRESULT ReadDateOf(KOVStepXMLNode* holder, const char* role, KOVUnicodeString& date);

 private:
  KOVStepXMLNode* _node = nullptr;
  KOVStepXMLNode* _root = nullptr;
  // The nodes above are the tree's: the object keeps the tree alive while it lives.
  KOVVar<KOVStepXMLNodeContainer> _tree;
};
