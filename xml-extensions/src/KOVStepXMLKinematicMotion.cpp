// The kinematic motion representation: its animations, made once per motion node.
#include "KOVStepXMLKinematicMotion.h"

#include <unordered_set>

#include "KOVStepXMLAnimation.h"

// Makes the animations once, in Init, and keeps them in the list that GetAnimations hands out, so
// Init has to come first. A second Init would add to the list, since seen covers one call only.
HRESULT KOVStepXMLKinematicMotion::Init(const std::vector<KOVStepXMLNode*>& nodes) {
  std::unordered_set<const KOVStepXMLNode*> seen;
  for (KOVStepXMLNode* node : nodes) {
    // Nodes A, B, A give two animations, in the order A, B.
    if (!seen.insert(node).second) continue;
    KOVVar<KOVStepXMLAnimation> animation;
    animation.Attach(new KOVStepXMLAnimation(node));
    KOVIExchangeAnimation_var handle;
    // An animation that does not offer the interface is left out without failing Init. The stored
    // handle keeps the object alive once the local reference ends with this pass.
    if (animation->QueryInterface(KOVIExchangeAnimation::ClassIID(), handle.Out()) == S_OK && handle)
      _animations.Append(handle);
  }
  return S_OK;
}

HRESULT KOVStepXMLKinematicMotion::GetAnimations(KOVListValKOVIExchangeAnimation_var& animations) {
  animations = _animations;
  return S_OK;
}

HRESULT KOVStepXMLKinematicMotion::GetRepresentationType(KOVUnicodeString& type) {
  type = "VURN_KINEMATIC_REPRESENTATION";
  return S_OK;
}

HRESULT KOVStepXMLKinematicMotion::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }
