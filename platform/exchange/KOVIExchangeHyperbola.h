// KOVIExchangeHyperbola: a hyperbola as its placement and two semi-axes.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

// Describes a hyperbola through two queries, of which only the second has outputs: a centre, two
// directions and two lengths, all written to storage the caller supplies.
class KOV_EXPORT KOVIExchangeHyperbola : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeHyperbola)
 public:
  // Without parameters this can return nothing but a status; the geometry comes from
  // GetHyperbolaData2.
  virtual HRESULT GetHyperbolaData() = 0;
  virtual HRESULT GetHyperbolaData2(double centre[3], double axis[3], double refDirection[3], double* semiAxis,
                                    double* semiImagAxis) = 0;
};

KOV_DEFINE_IID(KOVIExchangeHyperbola)
KOV_DECLARE_VAR(KOVIExchangeHyperbola)
