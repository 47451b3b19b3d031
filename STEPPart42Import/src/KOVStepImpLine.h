// KOVStepImpLine: a LINE, or a synthetic line through two points, presented as a line element.
#pragma once
#include "KOVIExchangeLine.h"
#include "KOVStepImpCurve.h"

class KOVStepImpLine : public KOVStepImpCurve, public KOVIExchangeLine {
  KOV_EXTENDS(KOVStepImpLine, KOVStepImpCurve, KOVIExchangeLine)
 public:
  explicit KOVStepImpLine(DXSdaiAppInstance* instance);
  KOVStepImpLine();

  // The direction is the DIR vector with its magnitude; for a two-point line, second point minus first.
  HRESULT GetLineData(double origin[3], double direction[3]) override;
  void SetLineData(DXSdaiAppInstance* first, DXSdaiAppInstance* second);

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangeLine::ClassIID(); }

 private:
  int _twoPoints = 0;
  DXSdaiAppInstance* _first = nullptr;
  DXSdaiAppInstance* _second = nullptr;
};
