// KOVStepXMLKinematicPairKinds: the two numberings of kinematic pair kinds, by their "Kind" text.
#pragma once
#include <optional>

#include "KOVUnicodeString.h"

class KOVStepXMLKinematicPairKinds {
 public:
  KOVStepXMLKinematicPairKinds() = delete;

  // The joint kind of a mechanism joint: the first row whose text matches ignoring letter case, else 21.
  static int GetJointKindCode(const KOVUnicodeString& kind);
  // The joint type of a kinematics joint (exact text), or none for a text that names no pair kind here.
  static std::optional<int> KinematicPairTypes(const KOVUnicodeString& kind);
};
