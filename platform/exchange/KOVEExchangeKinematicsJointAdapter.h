// KOVEExchangeKinematicsJointAdapter: KOVIExchangeKinematicsJoint answering E_NOTIMPL, for partial implementations.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeKinematicsJoint.h"

// Lets a joint class compile with just the queries that apply to it. The defaults are independent
// of one another, so overriding the type query does not make the ranges or the pitch answer.
class KOV_EXPORT KOVEExchangeKinematicsJointAdapter : public KOVIExchangeKinematicsJoint {
 public:
  HRESULT GetKinematicsJointId(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetJointName(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetKinematicsJointType(int&) override { return E_NOTIMPL; }
  // As a parameter this array is a plain pointer in C++: the compiler does not check the 2, so
  // caller and override must both keep to two elements.
  HRESULT GetOccurrencesAndAxes(KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS[2]) override { return E_NOTIMPL; }
  HRESULT GetDofAndActuations(KinematicsJoint::JOINT_DOF_AND_ACTUATIONS&) override { return E_NOTIMPL; }
  // With no parameters, the result code is all this function can hand back.
  HRESULT GetKinematicsJointSlot6() override { return E_NOTIMPL; }
  HRESULT GetActualRotationRange(KinematicsJoint::LIMIT_RANGE&) override { return E_NOTIMPL; }
  HRESULT GetRackDisplacementRange(KinematicsJoint::LIMIT_RANGE&) override { return E_NOTIMPL; }
  HRESULT GetScrewPitch(double&) override { return E_NOTIMPL; }
  HRESULT GetKinematicsJointSlot10() override { return E_NOTIMPL; }
  HRESULT GetKinematicsJointSlot11() override { return E_NOTIMPL; }

 protected:
  KOVEExchangeKinematicsJointAdapter() = default;
};
