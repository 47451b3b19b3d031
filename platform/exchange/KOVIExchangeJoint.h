// KOVIExchangeJoint: one joint of a mechanism: its kind, frames, links, limits, actuations and pair parameters.
#pragma once
#include <cstdint>

#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVRawColl.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeJoint : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeJoint)
 public:
  virtual HRESULT GetJointUid(KOVUnicodeString& uid) = 0;
  virtual HRESULT GetJointName(KOVUnicodeString& name) = 0;
  virtual HRESULT GetJointKind(int& kind) = 0;
  // frame 1 or 2.
  virtual HRESULT GetPairFrame(int frame, double position[3], double axis[3], double refDirection[3]) = 0;
  // link 1 or 2: the occurrence id, then the identifier of its part.
  virtual HRESULT GetLinkOccurrence(int link, KOVListValKOVUnicodeString& occurrence) = 0;
  virtual HRESULT GetRotationXLimits(double& lower, double& upper) = 0;
  virtual HRESULT GetRotationYLimits(double& lower, double& upper) = 0;
  virtual HRESULT GetRotationZLimits(double& lower, double& upper) = 0;
  virtual HRESULT GetTranslationXLimits(double& lower, double& upper) = 0;
  virtual HRESULT GetTranslationYLimits(double& lower, double& upper) = 0;
  virtual HRESULT GetTranslationZLimits(double& lower, double& upper) = 0;
  // Actuation codes, not results: 0 none, 1 positive only, 2 negative only, 3 both ways.
  virtual int GetRotationXActuation() = 0;
  virtual int GetRotationYActuation() = 0;
  virtual int GetRotationZActuation() = 0;
  virtual int GetTranslationXActuation() = 0;
  virtual int GetTranslationYActuation() = 0;
  virtual int GetTranslationZActuation() = 0;
  virtual HRESULT GetGearRatio(double& ratio) = 0;
  virtual HRESULT GetActualRotationLimits(double& lower, double& upper) = 0;
  virtual HRESULT GetRackDisplacementLimits(double& lower, double& upper) = 0;
  virtual HRESULT GetPitch(double& pitch) = 0;
  virtual HRESULT GetRadius(double& radius) = 0;
  // element 1 or 2 of a curve or surface pair: whether it is a curve, and the ids its identifier names.
  virtual HRESULT GetCurveOrSurface(int element, std::uint8_t& isCurve, KOVRawCollint& ids) = 0;
};

KOV_DEFINE_IID(KOVIExchangeJoint)
KOV_DECLARE_VAR(KOVIExchangeJoint)
KOV_DECLARE_LISTVAL(KOVIExchangeJoint_var)
