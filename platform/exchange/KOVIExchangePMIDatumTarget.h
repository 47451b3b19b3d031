// KOVIExchangePMIDatumTarget: a datum target: its kind and id.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Describes one datum target by its type and id texts, a direction of three doubles, placements of
// twelve doubles each and a list of measures. Placements and measures are separate lists, and the
// signatures promise no pairing by index.
class KOV_EXPORT KOVIExchangePMIDatumTarget : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIDatumTarget)
 public:
  virtual HRESULT GetTargetType(KOVUnicodeString& type) = 0;
  virtual HRESULT GetTargetId(KOVUnicodeString& id) = 0;
  virtual HRESULT GetDatumTargetMovDir(std::array<double, 3>& direction) = 0;
  virtual HRESULT GetDatumTargetA2P3DList(std::vector<std::array<double, 12>>& placements) = 0;
  virtual HRESULT GetDatumTargetMeasureList(std::vector<name2_>& measures) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIDatumTarget)
KOV_DECLARE_VAR(KOVIExchangePMIDatumTarget)
