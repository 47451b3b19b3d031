// KOVStepImpCurveBoundedSurface: basis surface and boundary loops of a curve-bounded surface.
#include "KOVStepImpCurveBoundedSurface.h"

#include <vector>

#include "KOVError.h"
#include "KOVStepImpBoundaryCurve.h"
#include "KOVStepImpGuard.h"
#include "KOVStepMapping.h"
#include "KOVStepReadTopology.h"
#include "KOVTrace.h"

// Splits a curve-bounded surface into the surface it lies on and the loops that bound it.
// EnumLoops reads the boundary instances with their outer flags, has the mapping build a loop
// element for each, and arranges them so that the outer one leads. GetSurface builds the basis
// surface separately and does not depend on the loops. Both turn a KOVError into an empty result
// instead of letting it escape.
KOVStepImpCurveBoundedSurface::KOVStepImpCurveBoundedSurface(DXSdaiAppInstance* instance)
    : KOVStepImpElement(instance) {}

KOVListValKOVIExchangeLoop_var* KOVStepImpCurveBoundedSurface::EnumLoops() {
  GetStepTrace()->TraPut(4, "Start KOVStepImpCurveBoundedSurface::EnumLoops\n");
  // The list exists from the first call on, even if reading failed, so a failed read is not
  // repeated and later calls get the same empty list. This object keeps ownership of it.
  if (_loops) return _loops.get();
  _loops = std::make_unique<KOVListValKOVIExchangeLoop_var>();
  try {
    DXSdaiAppInstance* instance = GetSdaiInstance();
    int count = 0;
    if (!instance || !KOVStepReadBoundariesInfo(instance, &count)) return _loops.get();
    // The two arrays run in parallel: outer[k] is the flag of boundaries[k].
    std::vector<DXSdaiAppInstance*> boundaries(static_cast<size_t>(count), nullptr);
    std::vector<int> outer(static_cast<size_t>(count), 0);
    if (!KOVStepReadBoundaries(instance, boundaries.data(), outer.data())) return _loops.get();
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    KOVIExchangeLoop_var outerLoop;
    std::vector<KOVIExchangeLoop_var> inner;
    for (size_t k = 0; k < boundaries.size(); ++k) {
      KOVIExchangeLoop_var loop = InternalMapping()->Construct(boundaries[k], angle, length, this);
      // An unsupported boundary is left out and the remaining ones are still used.
      if (!loop) {
        GetStepTrace()->TraPut(4, "KOVStepImpCurveBoundedSurface::EnumLoops  Type de loop non supporte\n");
        continue;
      }
      if (!outerLoop) {
        if (auto* boundary = dynamic_cast<KOVStepImpBoundaryCurve*>(loop->GetImpl())) boundary->SetOuter(&outer[k]);
        // The flagged loop is held aside so that it can lead the list wherever the file puts it:
        // boundaries A, B, C with flags 0, 1, 0 come out as B, A, C.
        if (outer[k] == 1) {
          outerLoop = loop;
          continue;
        }
      }
      inner.push_back(loop);
    }
    // Appending only after the loop means that an error while building leaves the kept list empty
    // rather than partly filled. If no boundary is flagged, the list simply follows file order.
    if (outerLoop) _loops->Append(outerLoop);
    for (const KOVIExchangeLoop_var& loop : inner) _loops->Append(loop);
  } catch (const KOVError& error) {
    KOVStepCaught(KOVStepGetter::CurveBoundedSurfaceLoops, error);
    return _loops.get();
  }
  GetStepTrace()->TraPut(4, "End KOVStepImpCurveBoundedSurface::EnumLoops\n");
  return _loops.get();
}

KOVIExchangeSurface_var KOVStepImpCurveBoundedSurface::GetSurface() {
  GetStepTrace()->TraPut(4, "Start KOVStepImpCurveBoundedSurface::GetSurface\n");
  try {
    DXSdaiAppInstance* basis = nullptr;
    if (!KOVStepReadBasisSurface(GetSdaiInstance(), &basis) || !basis) return {};
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    // Nothing is kept here, so each call goes through the mapping again.
    return InternalMapping()->Construct(basis, angle, length, this);
  } catch (const KOVError& error) {
    // The return type has no room for a status, so the empty handle alone tells the caller of the
    // failure.
    KOVStepCaught(KOVStepGetter::CurveBoundedSurfaceSurface, error);
    return {};
  }
}

// No preparation is needed, as EnumLoops and GetSurface read what they need themselves.
HRESULT KOVStepImpCurveBoundedSurface::InitTrimmedSurface() { return S_OK; }
HRESULT KOVStepImpCurveBoundedSurface::GetTrimmedSurfaceInfo() { return E_FAIL; }
