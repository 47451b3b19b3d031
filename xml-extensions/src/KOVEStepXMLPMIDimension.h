// KOVEStepXMLPMIDimension: the values of a dimension with their units, formats, qualifiers, tolerances and fits.
#pragma once
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIDimensionAdapter.h"
#include "KOVExtension.h"

class KOVStepXMLNode;

class KOVEStepXMLPMIDimension : public KOVExtension<KOVEExchangePMIDimensionAdapter> {
 public:
  using KOVExtension::KOVExtension;

  HRESULT GetValueList(const KOVUnicodeString& representation,
                       std::vector<KOVExchangePMIValueDescriptor>& values) override;
  HRESULT GetToleranceList(std::vector<KOVExchangePMIToleranceLimits>& tolerances) override;
  HRESULT GetLimitsAndFitsList(std::vector<KOVExchangePMILimitsAndFits>& fits) override;

  // A deviation such as H7: its letters up to the first digit, and the grade from that digit on.
  static void SplitDeviation(const KOVUnicodeString& deviation, KOVUnicodeString& letters, KOVUnicodeString& grade);

 private:
  HRESULT Initialize();
  HRESULT ReadValue(const KOVStepXMLNode* dimension, const KOVStepXMLNode* value);

  bool _initialised = false;
  std::vector<KOVExchangePMIToleranceLimits> _tolerances;
  std::vector<KOVExchangePMIValueDescriptor> _values;
  std::vector<KOVExchangePMILimitsAndFits> _fits;
  KOVDXUnicodeString _setId;
};
