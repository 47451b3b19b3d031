// KOVIExchangeKinematicsJoint: one joint of a kinematics mechanism, with the records the caller hands it to fill.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

namespace KinematicsJoint {
// A bound of one degree of freedom; isSet tells whether the value was read.
struct KOV_EXPORT LIMIT {
  bool isSet = false;
  double value = 0.0;
};
struct KOV_EXPORT LIMIT_RANGE {
  LIMIT lower;
  LIMIT upper;
};
// Limits and actuations of one axis: translation along it, rotation about it.
struct KOV_EXPORT AXIS_DOF {
  LIMIT translationLower, translationUpper, rotationLower, rotationUpper;
  int translationActuation = 0;  // 0 none, 1 positive only, 2 negative only, 3 both ways
  int rotationActuation = 0;
  KOVUnicodeString translationActuationName, rotationActuationName;
};
struct KOV_EXPORT JOINT_DOF_AND_ACTUATIONS {
  KOVUnicodeString actuationName;
  AXIS_DOF x, y, z;
};
// One pair frame with the occurrence path of its link, top occurrence first.
struct KOV_EXPORT JOINT_OCCURRENCE_AND_AXIS {
  double position[3] = {0, 0, 0};
  double refDirection[3] = {0, 0, 0};
  double axis[3] = {0, 0, 0};
  std::vector<KOVUnicodeString> occurrencePath;
};
}  // namespace KinematicsJoint

// The caller owns the records; a joint writes only what the file states.
class KOV_EXPORT KOVIExchangeKinematicsJoint : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeKinematicsJoint)
 public:
  virtual HRESULT GetKinematicsJointId(KOVUnicodeString& id) = 0;
  virtual HRESULT GetJointName(KOVUnicodeString& name) = 0;
  virtual HRESULT GetKinematicsJointType(int& type) = 0;
  // Frame and link 1 into the first record, frame and link 2 into the second.
  virtual HRESULT GetOccurrencesAndAxes(KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS records[2]) = 0;
  virtual HRESULT GetDofAndActuations(KinematicsJoint::JOINT_DOF_AND_ACTUATIONS& record) = 0;
  virtual HRESULT GetKinematicsJointSlot6() = 0;
  virtual HRESULT GetActualRotationRange(KinematicsJoint::LIMIT_RANGE& range) = 0;
  virtual HRESULT GetRackDisplacementRange(KinematicsJoint::LIMIT_RANGE& range) = 0;
  virtual HRESULT GetScrewPitch(double& pitch) = 0;
  virtual HRESULT GetKinematicsJointSlot10() = 0;
  virtual HRESULT GetKinematicsJointSlot11() = 0;
};

KOV_DEFINE_IID(KOVIExchangeKinematicsJoint)
KOV_DECLARE_VAR(KOVIExchangeKinematicsJoint)
