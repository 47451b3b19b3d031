// KOVEStepXMLPMIVisualPresentation: the visual presentation of semantic PMI, which the file does not carry.
#pragma once
#include "KOVEExchangePMIVisualPresentationAdapter.h"
#include "KOVExtension.h"

// A code extension: no data of its own, every operation the adapter's.
class KOVEStepXMLPMIVisualPresentation : public KOVExtension<KOVEExchangePMIVisualPresentationAdapter> {
 public:
  using KOVExtension::KOVExtension;
};
