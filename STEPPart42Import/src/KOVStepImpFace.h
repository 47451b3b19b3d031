// KOVStepImpFace: an ADVANCED_FACE, FACE_SURFACE, ORIENTED_FACE or TESSELLATED_FACE_SURFACE.
#pragma once
#include <memory>

#include "KOVIExchangeFace.h"
#include "KOVIExchangeFaceCOPS.h"
#include "KOVStepImpElement.h"

class DXSdaiAggrInstance;

class KOVStepImpFace : public KOVStepImpElement, public KOVIExchangeFace, public KOVIExchangeFaceCOPS {
  KOV_EXTENDS(KOVStepImpFace, KOVStepImpElement, KOVIExchangeFace, KOVIExchangeFaceCOPS)
 public:
  explicit KOVStepImpFace(DXSdaiAppInstance* instance);

  // Outer loop first, then the others in file order; without an outer bound, all in reverse file order.
  KOVListValKOVIExchangeLoop_var* EnumLoops() override;
  KOVIExchangeSurface_var GetSurface() override;
  int IsParamReversed() override;
  int GetFaceTolerance(double*) override { return 1; }

  HRESULT GetSamplingPointCounts(int* nSmooth, int* nSharp) override;
  HRESULT GetSmoothPoint(int index, int* id, double point[3]) override;
  HRESULT GetSharpPoint(int index, int* id, double point[3]) override;

 protected:
  ~KOVStepImpFace() override = default;

 private:
  HRESULT SamplingPoint(const DXSdaiAggrInstance* points, int count, int index, int* id, double point[3]);

  int _revolution = 0;
  std::unique_ptr<KOVListValKOVIExchangeLoop_var> _loops;
  int _smoothCount = 0;
  int _sharpCount = 0;
  DXSdaiAggrInstance* _smoothPoints = nullptr;
  DXSdaiAggrInstance* _sharpPoints = nullptr;
};
