// KOVStepImpFace: the loops, surface and parametrisation sense of a face, and its sampling points.
#include "KOVStepImpFace.h"

#include <vector>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVError.h"
#include "KOVStepImpEdgeLoop.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImpGroups.h"
#include "KOVStepImpGuard.h"
#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepReadTopology.h"
#include "KOVTrace.h"

// Presents a face through its loops, its surface, the sense of its parametrisation and its
// sampling points. Loops and surface are built by the mapping with the face's conversion factors;
// the loop list is kept after the first call, while the surface is requested again on each one.
// Sampling points depend on the order of calls: GetSamplingPointCounts fetches the smooth and
// sharp sets, and GetSmoothPoint and GetSharpPoint read from what it stored.
KOVStepImpFace::KOVStepImpFace(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {
  KOVListValKOVUnicodeString* names = nullptr;
  if (instance) KOVStepImpGroups::StaticGetGroupsNames(names, instance);
  // Replaces the list stored by the base constructor and hands over ownership. When no names come
  // back, the base's list stays.
  if (names) SetGroupsNames(names);
}

KOVListValKOVIExchangeLoop_var* KOVStepImpFace::EnumLoops() {
  KOVTrace* trace = GetStepTrace();
  trace->TraPut(4, "Start KOVStepImpFace::EnumLoops\n");
  if (_loops) return _loops.get();
  _loops = std::make_unique<KOVListValKOVIExchangeLoop_var>();
  try {
    DXSdaiAppInstance* face = GetSdaiInstance();
    int n = 0;
    // A face without bounds gives an empty list, not null.
    if (!KOVStepReadFaceBoundsInfo(face, &n) || n < 1) return _loops.get();
    std::vector<DXSdaiAppInstance*> bounds(static_cast<size_t>(n), nullptr);
    std::vector<int> orientations(static_cast<size_t>(n), 1), outer(static_cast<size_t>(n), 0);
    KOVStepReadFaceBounds(face, bounds.data(), orientations.data(), outer.data());
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    KOVIExchangeLoop_var outerLoop;
    std::vector<KOVIExchangeLoop_var> others;
    bool anyOuter = false;
    // Looks at the flags of all bounds, including those whose loop is later left out as
    // unsupported.
    for (int flag : outer) anyOuter = anyOuter || flag;
    for (int k = 0; k < n; ++k) {
      KOVBaseUnknown_var element = InternalMapping()->Construct(bounds[static_cast<size_t>(k)], angle, length);
      auto* loop = element ? dynamic_cast<KOVStepImpEdgeLoop*>(element->GetImpl()) : nullptr;
      if (!loop) {
        trace->TraPut(4, "KOVStepImpFace::EnumLoops  Type de loop non supporte\n");
        continue;
      }
      // Has to happen before the loop is asked for its edge uses, because the loop builds that
      // list once, in the direction it has at that moment.
      loop->SetDirection(orientations[static_cast<size_t>(k)]);
      // Only the first loop flagged as outer is taken as such. Once it is found, further loops
      // join the others without their flag being passed on.
      if (!outerLoop) {
        loop->SetOuter(&outer[static_cast<size_t>(k)]);
        if (outer[static_cast<size_t>(k)]) {
          outerLoop = loop;
          continue;
        }
      }
      others.emplace_back(loop);
    }
    _loops->Reserve(static_cast<int>(others.size()) + 1);
    if (outerLoop) _loops->Append(outerLoop);
    // The outer loop leads and the others follow in file order: bounds A, B, C with B outer give
    // B, A, C. When no bound is flagged, the order is reversed and the same bounds give C, B, A.
    if (anyOuter)
      for (const auto& loop : others) _loops->Append(loop);
    else
      for (auto it = others.rbegin(); it != others.rend(); ++it) _loops->Append(*it);
    trace->TraPut(4, "End KOVStepImpFace::EnumLoops\n");
    return _loops.get();
  } catch (const KOVError& error) {
    KOVStepCaught(KOVStepGetter::FaceLoops, error);
    return {};
  }
}

KOVIExchangeSurface_var KOVStepImpFace::GetSurface() {
  KOVTrace* trace = GetStepTrace();
  trace->TraPut(4, "Start KOVStepImpFace::GetSurface\n");
  try {
    DXSdaiAppInstance* geometry = nullptr;
    if (!KOVStepReadFaceGeometry(GetSdaiInstance(), &geometry)) return nullptr;
    double angle = 1.0, length = 1.0;
    GetConversionFactors(&angle, &length);
    KOVBaseUnknown_var element = InternalMapping()->Construct(geometry, angle, length);
    // The mapping returns a general element; assigning it to the surface handle asks for its
    // surface interface.
    KOVIExchangeSurface_var surface = element;
    trace->TraPut(5, "GetSurface = %p\n", static_cast<void*>(element.get()));
    trace->TraPut(5, "GetSurface = %p\n", static_cast<void*>(surface.get()));
    if (geometry->IsKindOf("SURFACE_OF_REVOLUTION")) {
      _revolution = 1;
      trace->TraPut(5, "Surface de Revolution: il faut inverser son orientation\n");
    }
    return surface;
  } catch (const KOVError& error) {
    KOVStepCaught(KOVStepGetter::FaceSurface, error);
    return {};
  }
}

int KOVStepImpFace::IsParamReversed() {
  GetStepTrace()->TraPut(4, "Start KOVStepImpFace::IsParamReversed\n");
  DXSdaiAppInstance* face = GetSdaiInstance();
  int sameSense = 0;
  KOVStepReadFaceSameSense(face, &sameSense);
  const int reversed = sameSense ? 0 : 1;
  // The answer comes from the face's geometry, so that it does not depend on whether GetSurface ran first.
  DXSdaiAppInstance* geometry = nullptr;
  const bool revolution = KOVStepReadFaceGeometry(face, &geometry) && geometry->IsKindOf("SURFACE_OF_REVOLUTION");
  // A surface of revolution turns the answer round. Same sense gives 0 on other surfaces but 1 on
  // a revolution, and opposite sense gives 1 and 0.
  return revolution ? 1 - reversed : reversed;
}

HRESULT KOVStepImpFace::GetSamplingPointCounts(int* nSmooth, int* nSharp) {
  int id = 0;
  GetId(id);
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  const KOVStepImpGVP* gvp = managers ? managers->StepImpGVP() : nullptr;
  // Success is reported even without sampling data, and the counts are then not written, so the
  // caller should set them to zero beforehand.
  if (!gvp) return S_OK;
  DXSdaiAppInstance* set = nullptr;
  int count = 0;
  gvp->GetGVPFace(id, set, count, 0);
  // When no set is found for the face, the count and the points stored earlier stay as they are.
  // The last argument of GetGVPFace selects the kind: 0 for smooth here, 1 for sharp below.
  if (set) {
    _smoothCount = count;
    _smoothPoints = set->GetAttribute("ITEMS").GetAggregate();
    if (nSmooth) *nSmooth = count;
  }
  set = nullptr;
  count = 0;
  gvp->GetGVPFace(id, set, count, 1);
  if (set) {
    _sharpCount = count;
    _sharpPoints = set->GetAttribute("ITEMS").GetAggregate();
    if (nSharp) *nSharp = count;
  }
  return S_OK;
}

HRESULT KOVStepImpFace::SamplingPoint(const DXSdaiAggrInstance* points, int count, int index, int* id,
                                      double point[3]) {
  // Indices count from 1: with a count of 5, 1 and 5 are accepted while 0 and 6 fail. A null
  // aggregate, as before the sets have been fetched, fails as well.
  if (index < 1 || index > count || !points) return E_FAIL;
  DXSdaiAppInstance* member = points->GetInstanceMember(index);
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  // Coordinates are lengths, so only the length factor matters and 0 is passed for the angle.
  if (!member || !KOVStepReadCartesianPoint(member, point, 0, length)) return E_FAIL;
  // The id is written only once the point has been read, so a failed call leaves it alone.
  if (id) *id = static_cast<int>(member->GetId());
  return S_OK;
}

HRESULT KOVStepImpFace::GetSmoothPoint(int index, int* id, double point[3]) {
  return SamplingPoint(_smoothPoints, _smoothCount, index, id, point);
}

HRESULT KOVStepImpFace::GetSharpPoint(int index, int* id, double point[3]) {
  return SamplingPoint(_sharpPoints, _sharpCount, index, id, point);
}
