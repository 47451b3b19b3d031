// KOVStepImpPolyLine: a POLYLINE, or a TESSELLATED_EDGE, presented as a polyline element.
#pragma once
#include "KOVIExchangePolyLine.h"
#include "KOVStepImpCurve.h"

// Joins the curve base to the polyline interface, so that one object serves both the curve queries
// and the two polyline reads, the count first and the coordinates second.
class KOVStepImpPolyLine : public KOVStepImpCurve, public KOVIExchangePolyLine {
  KOV_EXTENDS(KOVStepImpPolyLine, KOVStepImpCurve, KOVIExchangePolyLine)
 public:
  explicit KOVStepImpPolyLine(DXSdaiAppInstance* instance);
  ~KOVStepImpPolyLine() override;

  HRESULT GetPolyLineInfo(int* pointCount, short* flag1, short* flag2) override;
  // The pointCount passed here must equal the one GetPolyLineInfo reports, or nothing is read.
  HRESULT GetPolyLineData(int pointCount, double* points) override;

 protected:
  const KOVIID& OwnInterface() const override { return KOVIExchangePolyLine::ClassIID(); }
};
