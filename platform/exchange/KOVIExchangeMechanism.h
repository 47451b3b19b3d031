// KOVIExchangeMechanism: one kinematic mechanism of a product: its base link, joints and related representations.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeJoint.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeMechanism : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeMechanism)
 public:
  virtual HRESULT GetMechanismUid(KOVUnicodeString& uid) = 0;
  virtual HRESULT GetMechanismName(KOVUnicodeString& name) = 0;
  // Pairs of texts: an occurrence id, then the identifier of its part.
  virtual HRESULT GetBaseLink(KOVListValKOVUnicodeString& link) = 0;
  virtual HRESULT GetMechanismJoints(KOVListValKOVIExchangeJoint_var& joints) = 0;
  virtual HRESULT GetNbRelatedRepresentations(int& count) = 0;
  // index from 1: the related representation's uid, then the occurrences in which it applies, top first.
  virtual HRESULT GetRelatedRepresentation(int index, KOVListValKOVUnicodeString& representation) = 0;
};

KOV_DEFINE_IID(KOVIExchangeMechanism)
KOV_DECLARE_VAR(KOVIExchangeMechanism)
