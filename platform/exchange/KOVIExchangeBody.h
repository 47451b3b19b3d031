// KOVIExchangeBody: one body of a boundary representation: its topology by kind and its geometric properties.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeFace.h"
#include "KOVIExchangeShell.h"
#include "KOVIExchangeVertex.h"
#include "KOVIExchangeVolume.h"
#include "KOVListVal.h"
#include "KOVVar.h"

KOV_DECLARE_LISTVAL(KOVIExchangeVertex_var)
KOV_DECLARE_LISTVAL(KOVIExchangeVolume_var)

class KOV_EXPORT KOVIExchangeBody : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeBody)
 public:
  // Each list stays owned by the body; null when the body does not list that kind.
  virtual KOVListValKOVIExchangeEdge_var* EnumEdges() const = 0;
  virtual KOVListValKOVIExchangeFace_var* EnumFaces() const = 0;
  virtual KOVListValKOVIExchangeShell_var* EnumShells() const = 0;
  virtual KOVListValKOVIExchangeVertex_var* EnumVertices() const = 0;
  virtual KOVListValKOVIExchangeVolume_var* EnumVolumes() const = 0;
  // The edges of the body's wires.
  virtual KOVListValKOVIExchangeEdge_var* EnumWires() const = 0;
  virtual HRESULT GetGeometricProperties(double* const centroid, double& volume, double& area) const = 0;
};

KOV_DEFINE_IID(KOVIExchangeBody)
KOV_DECLARE_VAR(KOVIExchangeBody)
KOV_DECLARE_LISTVAL(KOVIExchangeBody_var)
