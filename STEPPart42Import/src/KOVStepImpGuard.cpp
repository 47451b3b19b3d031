// KOVStepImpGuard: the table of guarded getters, their policy on a platform error and their trace line.
#include "KOVStepImpGuard.h"

#include <array>

#include "KOVTrace.h"

namespace {

using G = KOVStepGetter;
// Turns a platform error caught in a getter into one trace line and one outcome. A handler passes
// its KOVStepGetter value to KOVStepCaught, which looks up the row through KOVStepGuardRowOf,
// writes the row's text at the row's level, then rethrows or answers E_FAIL. The lookup is plain
// indexing by the enum value, so it depends on the table order that the static_assert proves at
// compile time. The table is constant, and no state is kept between calls.
constexpr KOVStepOnError PassOn = KOVStepOnError::PassOn;
constexpr KOVStepOnError Fail = KOVStepOnError::Fail;

// The array size comes from G::Count, so a new enumerator lengthens the table at once and needs
// its row at the same position. HyperbolaData, for example, has the value 22 and must be the 23rd
// row; its Fail policy makes a caught error come back as E_FAIL, while PlaneData with PassOn lets
// it travel on to the caller.
constexpr std::array<KOVStepGuardRow, static_cast<size_t>(G::Count)> kRows = {{
    {G::BSplineCurveParamExtents, PassOn, 8,
     "<E> Exception capturee dans KOVStepImpBSplineCurveWithKnots::GetParamExtents\n"},
    {G::BSplineCurveData, PassOn, 8, "<E> Exception capturee dans KOVStepImpBSplineCurveWithKnots::GetBSplineData\n"},
    {G::BSplineSurfaceData, PassOn, 8,
     "<E> Exception capturee dans KOVStepImpBSplineSurfaceWithKnots::GetBSplineData\n"},
    {G::BoundaryCurveEdges, Fail, 8, "<E> Exception in KOVStepImpBoundaryCurve::EnumEdges\n"},
    {G::BoundaryCurveEdgeCount, Fail, 8, "<E> Exception in KOVStepImpBoundaryCurve::GetNumberOf3DEdge\n"},
    {G::CircleData, PassOn, 8, "Error in KOVStepImpCircle::GetCircleData 1\n"},
    {G::CirclePoints, PassOn, 8, "Error in KOVStepImpCircle::GetCircleData 2\n"},
    {G::CompositeCurveSegments, PassOn, 8, "Error in KOVStepImpCompositeCurve::GetListOfSegments\n"},
    {G::ConeData, PassOn, 8, "<E> Error in KOVStepImpConicalSurface::GetConeData\n"},
    {G::ConeReference, PassOn, 8, "<E> Error in KOVStepImpConicalSurface::GetConeData\n"},
    {G::ConeParamAtPoint, PassOn, 8, "<E> Error in KOVStepImpConicalSurface::GetParamAtPoint\n"},
    {G::CurveBoundedSurfaceLoops, Fail, 4, "<E> Exception capturee dans KOVStepImpCurveBoundedSurface::EnumLoops\n"},
    {G::CurveBoundedSurfaceSurface, Fail, 4, "<E> Exception capturee dans KOVStepImpCurveBoundedSurface::GetSurface\n"},
    {G::CylinderData, PassOn, 8, "<E> Error in KOVStepImpCylindricalSurface::GetCylinderData\n"},
    {G::EdgeCurveCurve, PassOn, 7, "<E> Error in KOVStepImpEdgeCurve::GetCurve\n"},
    {G::EdgeLoopEdgeUses, PassOn, 6, "<E> Exception capturee dans KOVStepImpEdgeLoop::EnumEdgeUses\n"},
    {G::ElementInstanceName, Fail, 2, "<E> Exception capturee dans KOVStepImpElement::GetInstanceName\n"},
    {G::ElementName, Fail, 2, "<E> Exception capturee dans KOVStepImpElement::GetName\n"},
    {G::ElementInfo, Fail, 2, "<E> Exception capturee dans KOVStepImpElement::GetInfo\n"},
    {G::EllipseData, PassOn, 8, "<E> Error in KOVStepImpEllipse::GetEllipseData 2\n"},
    {G::FaceLoops, PassOn, 4, "<E> Exception capturee dans KOVStepImpFace::EnumLoops\n"},
    {G::FaceSurface, PassOn, 4, "<E> Exception capturee dans KOVStepImpFace::GetSurface\n"},
    {G::HyperbolaData, Fail, 4, "<E> Exception capturee dans KOVStepImpHyperbola::GetHyperbolaData2\n"},
    {G::LineData, Fail, 8, "<E> Exception capturee dans KOVStepImpLine::GetLineData\n"},
    {G::ParabolaData, Fail, 4, "<E> Exception capturee dans KOVStepImpParabola::GetParabolaData\n"},
    {G::PlaneData, PassOn, 8, "<E> Error in KOVStepImpPlane::GetPlaneData\n"},
    {G::PointData, PassOn, 7, "<E> Error in KOVStepPoint::GetPointData\n"},
    {G::PolyLineData, PassOn, 8, "<E> Error in KOVStepImpPolyLine::GetPolyLineData\n"},
    {G::SphereData, PassOn, 8, "<E> Error in KOVStepImpSphericalSurface::GetSphereData\n"},
    {G::SphereInfo, Fail, 4, "<E> Exception capturee dans KOVStepImpSphericalSurface::GetSphereInfo\n"},
    {G::TorusData, PassOn, 6, "<E> Exception capturee dans KOVStepImpToroidalSurface::GetTorusData\n"},
    {G::TorusNormal, Fail, 6, "<E> Exception capturee dans KOVStepImpToroidalSurface::GetNormal\n"},
    {G::VertexPoint, PassOn, 6, "<E> Exception capturee dans KOVStepImpVertexPoint::GetPoint\n"},
}};

// Every getter has its row, at the place its value names.
constexpr bool RowsInOrder() {
  // A row left out is caught too: the rows after it shift down by one, and the last element is
  // value-initialised to getter 0 with a null trace, so at least one place no longer matches its
  // index.
  for (size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<size_t>(kRows[i].getter) != i || !kRows[i].trace) return false;
  return true;
}
static_assert(RowsInOrder(), "the guard table lists every getter once, in the order of KOVStepGetter");

}  // namespace

// The getter must be a real enumerator below Count, because the index is not checked at run time.
// The reference stays valid for the whole run, as the table has static storage.
const KOVStepGuardRow& KOVStepGuardRowOf(KOVStepGetter getter) { return kRows[static_cast<size_t>(getter)]; }

HRESULT KOVStepCaught(KOVStepGetter getter, const KOVError& error, const char* file, int line) {
  const KOVStepGuardRow& row = KOVStepGuardRowOf(getter);
  // The trace is written before the policy is applied, since a rethrow leaves the function and
  // nothing after it would run.
  GetStepTrace()->TraPutText(row.level, row.trace);
  if (row.policy == KOVStepOnError::PassOn) error.Throw(file, line);
  // Reached under the Fail policy, where the error ends here and the caller sees just the result
  // code.
  return E_FAIL;
}
