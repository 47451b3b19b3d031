// KOVStepXMLKinematicsJoint: one kinematic pair as a kinematics joint: type, frames with link paths, limits,
// actuations.
#pragma once
#include "KOVEExchangeKinematicsJointAdapter.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"

// Writes only what the file states into the caller's records; nothing is kept.
class KOVStepXMLKinematicsJoint : public KOVEExchangeKinematicsJointAdapter {
  KOV_IMPLEMENTS(KOVStepXMLKinematicsJoint, KOVIExchangeKinematicsJoint)
 public:
  explicit KOVStepXMLKinematicsJoint(KOVStepXMLNode* node)
      : _node(node), _tree(node ? node->GetContainer() : nullptr) {}

  // A limit from a text: an empty text leaves it; otherwise the leading number (0.0 when none), set only when the
  // whole text is that number.
  static void ReadLimit(const KOVUnicodeString& text, KinematicsJoint::LIMIT& limit);
  // Exactly three numbers: S_OK, each token that converts written; E_FAIL, nothing written, otherwise.
  static HRESULT ReadTriple(const KOVUnicodeString& text, double xyz[3]);

  HRESULT GetKinematicsJointId(KOVUnicodeString& id) override;
  HRESULT GetJointName(KOVUnicodeString& name) override;
  HRESULT GetKinematicsJointType(int& type) override;
  // The bitwise OR of the results of both frames and both links: S_OK only when all four were read.
  HRESULT GetOccurrencesAndAxes(KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS records[2]) override;
  HRESULT GetDofAndActuations(KinematicsJoint::JOINT_DOF_AND_ACTUATIONS& record) override;
  HRESULT GetActualRotationRange(KinematicsJoint::LIMIT_RANGE& range) override;
  HRESULT GetRackDisplacementRange(KinematicsJoint::LIMIT_RANGE& range) override;
  // S_FALSE, output untouched, when the pair states no pitch.
  HRESULT GetScrewPitch(double& pitch) override;

 protected:
  ~KOVStepXMLKinematicsJoint() override = default;

 private:
  HRESULT ReadFrame(const char* tag, KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS& record) const;
  HRESULT ReadLink(const char* tag, KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS& record) const;
  void Limit(const char* attribute, KinematicsJoint::LIMIT& limit) const;

  KOVStepXMLNode* _node;
  // The tree the nodes live in, kept while the object is held.
  KOVVar<KOVStepXMLNodeContainer> _tree;
};
