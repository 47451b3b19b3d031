// KOVStepImpCompositeCurve: a COMPOSITE_CURVE presented as the list of its segment elements.
#pragma once
#include "KOVIExchangeCompositeCurve.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVStepImpElement.h"

class KOVStepImpCompositeCurve : public KOVStepImpElement,
                                 public KOVIExchangeCompositeCurve,
                                 public KOVIExchangeValidationProperties {
  KOV_EXTENDS(KOVStepImpCompositeCurve, KOVStepImpElement, KOVIExchangeCompositeCurve, KOVIExchangeValidationProperties)
 public:
  explicit KOVStepImpCompositeCurve(DXSdaiAppInstance* instance);

  HRESULT GetElemTypeValue(int& type) override;
  HRESULT GetElemWidthValue(double& width) override;

  HRESULT InitCompositeCurve() override;
  // S_OK when the list holds at least one entry (an empty handle for a segment that could not be built),
  // S_FALSE otherwise.
  HRESULT GetListOfSegments(KOVListValKOVIExchangeCompositeCurveSegment_var*& list) override;

  // The centroid (SolidCentroid) and length (WireLength) the file records for this wire.
  HRESULT GetVPFromNode(void* node, NameProperty property, double& x, double& y, double& z) override;
  HRESULT GetVPFromNode(void* node, NameProperty property, double& value) override;
  HRESULT GetVPFromNode(void* node, NameProperty property, int& value) override;

 private:
  void ReadWire(double centroid[3], double& length);
};
