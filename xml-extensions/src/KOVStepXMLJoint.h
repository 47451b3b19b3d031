// KOVStepXMLJoint: one kinematic pair of a mechanism, as a mechanism joint reads it from its node.
#pragma once
#include "KOVIExchangeJoint.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"

// Reads the limits and actuations of rotation about Z and translation along Y and Z only; nothing is kept.
class KOVStepXMLJoint : public KOVIExchangeJoint {
  KOV_IMPLEMENTS(KOVStepXMLJoint, KOVIExchangeJoint)
 public:
  explicit KOVStepXMLJoint(KOVStepXMLNode* node) : _node(node), _tree(node ? node->GetContainer() : nullptr) {}

  HRESULT GetJointUid(KOVUnicodeString& uid) override;
  HRESULT GetJointName(KOVUnicodeString& name) override;
  HRESULT GetJointKind(int& kind) override;
  HRESULT GetPairFrame(int frame, double position[3], double axis[3], double refDirection[3]) override;
  HRESULT GetLinkOccurrence(int link, KOVListValKOVUnicodeString& occurrence) override;
  HRESULT GetRotationXLimits(double& lower, double& upper) override;
  HRESULT GetRotationYLimits(double& lower, double& upper) override;
  HRESULT GetRotationZLimits(double& lower, double& upper) override;
  HRESULT GetTranslationXLimits(double& lower, double& upper) override;
  HRESULT GetTranslationYLimits(double& lower, double& upper) override;
  HRESULT GetTranslationZLimits(double& lower, double& upper) override;
  int GetRotationXActuation() override;
  int GetRotationYActuation() override;
  int GetRotationZActuation() override;
  int GetTranslationXActuation() override;
  int GetTranslationYActuation() override;
  int GetTranslationZActuation() override;
  HRESULT GetGearRatio(double& ratio) override;
  HRESULT GetActualRotationLimits(double& lower, double& upper) override;
  HRESULT GetRackDisplacementLimits(double& lower, double& upper) override;
  HRESULT GetPitch(double& pitch) override;
  HRESULT GetRadius(double& radius) override;
  HRESULT GetCurveOrSurface(int element, std::uint8_t& isCurve, KOVRawCollint& ids) override;

 protected:
  ~KOVStepXMLJoint() override = default;

 private:
  // The attribute as a number: S_OK with the value, or E_FAIL with the output untouched.
  HRESULT Number(const char* attribute, double& value) const;
  // The bounds, each the lowest or highest finite double where the file gives none: S_OK when one was read.
  HRESULT Limits(const char* lowerAttribute, const char* upperAttribute, double& lower, double& upper) const;
  int Actuation(const char* attribute) const;

  KOVStepXMLNode* _node;
  // The tree the nodes live in, kept while the object is held.
  KOVVar<KOVStepXMLNodeContainer> _tree;
};
