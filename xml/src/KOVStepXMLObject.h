// KOVStepXMLObject: the base of the XML exchange objects: the node presented, its tree and its named property groups.
#pragma once
#include "KOVIExchangeProductWithExtension.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVStepXMLServices.h"
#include "KOVVar.h"

class KOVStepXMLObject : public KOVIExchangeProductWithExtension {
  KOV_IMPLEMENTS(KOVStepXMLObject, KOVIExchangeProductWithExtension)
 public:
  // The node may be null (objects made without one); the object then has no root either.
  explicit KOVStepXMLObject(KOVStepXMLNode* node);

  HRESULT GetNbExtensions(int& count) override;
  HRESULT GetExtensionName(int index, KOVUnicodeString& name) override;
  HRESULT GetExtension(int index, KOVIExchangeUserProperties_var& properties) override;

  // Replaces the groups by the named property groups of the node (not null).
  void FillExtensions(KOVStepXMLNode* node);
  // Fills from the node the object designates; nothing without a node.
  virtual void FillExtensions();

  KOVStepXMLNode* GetNode() const { return _node; }
  KOVStepXMLNode* GetRoot() const { return _root; }

  // Stores the object on its node when the tree still caches objects.
  static void CacheOnNode(KOVStepXMLNode* node, KOVBaseUnknown* object);

 protected:
  ~KOVStepXMLObject() override;
  void SetNode(KOVStepXMLNode* node, KOVStepXMLNode* root);

 private:
  const std::set<KOVDXProperty>* Group(int index);

  KOVStepXMLNode* _node = nullptr;
  KOVStepXMLNode* _root = nullptr;
  // The nodes above are the tree's: the object keeps the tree alive while it lives.
  KOVVar<KOVStepXMLNodeContainer> _tree;
  KOVStepXMLPropertyGroups _groups;
};
