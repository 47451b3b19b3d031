// KOVStepImpCurve: base of the curve elements: relimitation by parameters or points, and the id override.
#pragma once
#include <cstdint>

#include "KOVIExchangeCurve.h"
#include "KOVStepImpElement.h"

class KOVStepImpCurve : public KOVStepImpElement, public KOVIExchangeCurve {
  KOV_EXTENDS(KOVStepImpCurve, KOVStepImpElement, KOVIExchangeCurve)
 public:
  explicit KOVStepImpCurve(DXSdaiAppInstance* instance);
  KOVStepImpCurve();

  HRESULT GetEndPoints(double start[3], double end[3]) override;
  HRESULT GetParamExtents(double* first, double* second) override;
  HRESULT GetCurveParametrization() override;
  HRESULT GetCurveType(KOVIID* id) override;
  HRESULT GetId(int& id) override;
  HRESULT GetElemTypeValue(int& type) override;
  HRESULT GetElemWidthValue(double& width) override;

  int IsRelimited() const { return _kind == 1 || _kind == 2; }
  // Throws KOVStepError when the ordered pair is empty (low >= high); the relimitation then stays as it was.
  void SetParameterRelimitation(double a, double b, int sense);
  void SetPointRelimitation(const double p1[3], const double p2[3]);
  // sense -1 exchanges the caller's two arrays first.
  void SetPointRelimitation(double p1[3], double p2[3], int sense);
  void SetId(const int* id) { _idOverride = *id; }

 protected:
  // The id of the element's own exchange interface.
  virtual const KOVIID& OwnInterface() const { return KOVIExchangeCurve::ClassIID(); }
  HRESULT BaseEndPoints(double start[3], double end[3]) const;
  HRESULT BaseParamExtents(double* first, double* second) const;

 private:
  std::uint16_t _kind = 0;
  double _first = 0.0;
  double _second = 0.0;
  double _start[3] = {0.0, 0.0, 0.0};
  double _end[3] = {0.0, 0.0, 0.0};
  int _idOverride = -1;
};
