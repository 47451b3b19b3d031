// KOVStepXMLKinematicMotion: the representation "VURN_KINEMATIC_REPRESENTATION", one animation per motion along a path.
#pragma once
#include <vector>

#include "KOVIExchangeKinematicMotion.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVStepXMLNode.h"

class KOVStepXMLKinematicMotion : public KOVIExchangeKinematicMotion, public KOVIExchangeRepresentation {
  KOV_IMPLEMENTS(KOVStepXMLKinematicMotion, KOVIExchangeKinematicMotion, KOVIExchangeRepresentation)
 public:
  KOVStepXMLKinematicMotion() = default;

  // One animation per node, in order; a node listed again (a reference to the representation) makes none.
  HRESULT Init(const std::vector<KOVStepXMLNode*>& nodes);

  HRESULT GetAnimations(KOVListValKOVIExchangeAnimation_var& animations) override;
  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;

 protected:
  ~KOVStepXMLKinematicMotion() override = default;

 private:
  KOVListValKOVIExchangeAnimation_var _animations;
};
