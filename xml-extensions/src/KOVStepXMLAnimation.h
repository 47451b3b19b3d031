// KOVStepXMLAnimation: one "LinkMotionAlongPath" representation: items moved along paths of timed placements.
#pragma once
#include <vector>

#include "KOVIExchangeAnimation.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"

// Every answer is read from the node when asked; nothing is kept.
class KOVStepXMLAnimation : public KOVIExchangeAnimation {
  KOV_IMPLEMENTS(KOVStepXMLAnimation, KOVIExchangeAnimation)
 public:
  explicit KOVStepXMLAnimation(KOVStepXMLNode* node) : _node(node), _tree(node ? node->GetContainer() : nullptr) {}

  // The greatest common divisor of two decimal numbers (signs ignored), found on their first nine decimals; a value
  // that is not finite counts as 0, and values that stay fractional past nine decimals give the smaller non-zero one.
  static double CommonStep(double a, double b);

  HRESULT GetItemPaths(KOVListValKOVUnicodeString& paths) override;
  HRESULT GetAnimationIdentifier(KOVUnicodeString& identifier) override;
  HRESULT GetTimeRange(double& start, double& end, double& step) override;
  HRESULT GetNbItems(int& count) override;
  HRESULT GetItem(int index, void*& item) override;
  // E_FAIL, the ids found kept, for a path that ends without a single occurrence or comes back on itself.
  HRESULT GetItemPath(void* item, KOVListValKOVUnicodeString& path) override;
  // The path segments plus the start; E_FAIL with 0 for what is not an item of this animation.
  HRESULT GetNbPositions(void* item, int& count) override;
  HRESULT GetPosition(void* item, int k, double& time, double rotation[9], double position[3]) override;

 protected:
  ~KOVStepXMLAnimation() override = default;

 private:
  std::vector<KOVStepXMLNode*> Items() const;
  // The handle as one of the items, or null: a handle from elsewhere is never read as a node.
  KOVStepXMLNode* ItemOf(void* item) const;
  static std::vector<KOVStepXMLNode*> Segments(const KOVStepXMLNode* item);
  // A time as written; a time that is not finite counts as 0.
  static double Time(const KOVUnicodeString& text);

  KOVStepXMLNode* _node;
  // The tree the nodes live in, kept while the object is held.
  KOVVar<KOVStepXMLNodeContainer> _tree;
};
