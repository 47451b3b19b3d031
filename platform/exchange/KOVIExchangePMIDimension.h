// KOVIExchangePMIDimension: the values of a dimension: value descriptors, tolerance limits, limits and fits.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Delivers a dimension's numbers as lists of records. Values are kept per named representation, so
// a caller first gets the names and then asks for the values of one of them.
class KOV_EXPORT KOVIExchangePMIDimension : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIDimension)
 public:
  virtual HRESULT GetDimRepList(std::vector<KOVUnicodeString>& names) = 0;
  virtual HRESULT GetDimRepName(KOVUnicodeString& name) = 0;
  // The representation name selects whose values are listed; the tolerance and fit queries below
  // take no such key and answer for the dimension as a whole.
  virtual HRESULT GetValueList(const KOVUnicodeString& representation,
                               std::vector<KOVExchangePMIValueDescriptor>& values) = 0;
  virtual HRESULT GetToleranceList(std::vector<KOVExchangePMIToleranceLimits>& tolerances) = 0;
  virtual HRESULT GetLimitsAndFitsList(std::vector<KOVExchangePMILimitsAndFits>& fits) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIDimension)
KOV_DECLARE_VAR(KOVIExchangePMIDimension)
