// KOVIExchangePropertyOnGeometricalElement: flags about where an element's geometry comes from.
#pragma once
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangePropertyOnGeometricalElement : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePropertyOnGeometricalElement)
 public:
  virtual HRESULT IsGeometryFromAnnotationSet(unsigned char& flag) = 0;
  virtual HRESULT IsFacetedGeometry(unsigned char& flag) = 0;
  virtual HRESULT IsReferenceGeometry(unsigned char& flag) = 0;
  // Whether the host counts this geometry in the validation properties it computes.
  virtual HRESULT MustComputeVPOnThisGeometry(unsigned char& flag) = 0;
  virtual HRESULT IsMeshGeometry(short& flag) = 0;
};

KOV_DEFINE_IID(KOVIExchangePropertyOnGeometricalElement)
KOV_DECLARE_VAR(KOVIExchangePropertyOnGeometricalElement)
