// KOVIExchangePMIDatum: a datum: its letter, its datum feature and its targets.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMIDatumTarget.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Connects a datum's identifying text with the shape aspect that serves as its feature and with
// its datum targets. The feature and the targets come back as handles, so their details are asked
// of those objects and not of the datum.
class KOV_EXPORT KOVIExchangePMIDatum : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIDatum)
 public:
  virtual HRESULT GetIdentification(KOVUnicodeString& identification) = 0;
  virtual HRESULT GetDatumFeature(KOVIExchangePMIShapeAspect_var& feature) = 0;
  virtual HRESULT GetDatumTargetList(std::vector<KOVIExchangePMIDatumTarget_var>& targets) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIDatum)
KOV_DECLARE_VAR(KOVIExchangePMIDatum)
