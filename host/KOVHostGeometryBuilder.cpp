// KOVHostGeometryBuilder: reads each kind's exchange data and builds the modeller's curve or surface of it.
//
// The elements give placements partly: a circle gives its reference direction only through its points, a plane
// through its tangents, a cylinder and a torus through their normal at (0, 0); the builder asks for those so that
// the modeller's parametrisation matches the file's, which trimmed parameters and seams rely on.
#include "KOVHostGeometryBuilder.h"

#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "KOVIExchangeBSplineCurve.h"
#include "KOVIExchangeBSplineSurface.h"
#include "KOVIExchangeCircle.h"
#include "KOVIExchangeCompositeCurve.h"
#include "KOVIExchangeCompositeCurveSegment.h"
#include "KOVIExchangeCone.h"
#include "KOVIExchangeCurve.h"
#include "KOVIExchangeCylinder.h"
#include "KOVIExchangeEllipse.h"
#include "KOVIExchangeHyperbola.h"
#include "KOVIExchangeLine.h"
#include "KOVIExchangeOffsetSurface.h"
#include "KOVIExchangeParabola.h"
#include "KOVIExchangePlane.h"
#include "KOVIExchangePolyLine.h"
#include "KOVIExchangeSphere.h"
#include "KOVIExchangeSurface.h"
#include "KOVIExchangeSurfaceOfRevolution.h"
#include "KOVIExchangeTabulatedCylinder.h"
#include "KOVIExchangeTorus.h"

namespace {

// Turns exchange elements into Open CASCADE geometry in two steps. BuildCurve and BuildSurface
// pick the kind by the first interface the element answers, check its data, build the basis and
// note its limits in modeller parameters or end points; Bounded then trims the basis to them.
// Composite curves, swept surfaces and offset surfaces come back into these builders for their
// parts. B-splines pass through WithinValidRange, which makes them periodic or cuts them where
// their knots are not clamped. A failed build leaves a null basis and a text in reason, which
// callers must test before using the result.
gp_Pnt P(const double v[3]) { return gp_Pnt(v[0], v[1], v[2]); }
gp_Vec V(const double v[3]) { return gp_Vec(v[0], v[1], v[2]); }

// Lengths and radii up to about this size count as zero, so that they are refused with a reason
// before a direction or a curve is made of them.
constexpr double kTiny = 1e-12;

// A right-handed placement with axis z and reference direction x, x made normal to z; an unusable x (none, or
// along z) gives the modeller's own choice.
gp_Ax3 Placement(const gp_Pnt& origin, const gp_Vec& z, const gp_Vec* x) {
  // gp_Dir throws on a vector of no length. The callers run inside the try blocks of BuildCurve
  // and BuildSurface, which turn that into a reason.
  const gp_Dir axis(z);
  if (x) {
    // Takes away the part of x that lies along the axis. With z = (0, 0, 1) and x = (3, 0, 4) the
    // product is 4, the rest is (3, 0, 0) and the reference direction becomes (1, 0, 0).
    gp_Vec normal = *x - axis.XYZ() * x->Dot(gp_Vec(axis));
    // When x runs along z the subtraction leaves nothing or rounding noise, whose direction would
    // be arbitrary.
    if (normal.Magnitude() > 1e-9) return gp_Ax3(origin, axis, gp_Dir(normal));
  }
  return gp_Ax3(origin, axis);
}

// Gives the parameter of the projection of the point onto the curve. The distance is not looked
// at, so a point off the curve still gets a parameter; Bounded relies on this for end points that
// lie slightly beside their curve.
double Parameter(const Handle(Geom_Curve)& curve, const gp_Pnt& point) {
  gp_Pnt projection;
  double u = 0;
  ShapeAnalysis_Curve().Project(curve, point, 1e-7, projection, u, Standard_False);
  return u;
}

// The distinct knots of a full knot vector and their multiplicities, 1-based as the modeller wants them.
void Distinct(const std::vector<double>& full, TColStd_Array1OfReal*& knots, TColStd_Array1OfInteger*& mults) {
  std::vector<double> k;
  std::vector<int> m;
  for (double t : full) {
    // The knots must come in ascending order, since a value is compared only with the last one
    // kept. The tolerance is absolute up to 1 and relative above: 1e-12 at 0.5, 1e-9 at 1000. The
    // full vector 0, 0, 0, 1, 2, 2, 2 gives knots 0, 1, 2 with multiplicities 3, 1, 3.
    if (!k.empty() && std::fabs(t - k.back()) <= 1e-12 * std::max(1.0, std::fabs(t)))
      ++m.back();
    else
      k.push_back(t), m.push_back(1);
  }
  // Both arrays are allocated here and belong to the caller, which puts them into unique_ptrs.
  knots = new TColStd_Array1OfReal(1, static_cast<int>(k.size()));
  mults = new TColStd_Array1OfInteger(1, static_cast<int>(m.size()));
  for (size_t i = 0; i < k.size(); ++i) (*knots)(static_cast<int>(i) + 1) = k[i], (*mults)(static_cast<int>(i) + 1) = m[i];
}

TColStd_Array1OfReal Reals(const std::vector<double>& values) {
  TColStd_Array1OfReal out(1, static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) out(static_cast<int>(i) + 1) = values[i];
  return out;
}

TColStd_Array1OfInteger Integers(const std::vector<int>& values) {
  TColStd_Array1OfInteger out(1, static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) out(static_cast<int>(i) + 1) = values[i];
  return out;
}

// The periodic knots of one direction of a B-spline whose ends are not clamped, over its valid range (the knots
// from the one at flat position degree + 1 to the one at flat position poles + 1): the seam's multiplicity is the
// larger of the two ends', at most the degree. A periodic form's poles are the file's from `offset` on, `poles` of
// them; false when the file's knots leave room for none.
struct PeriodicKnots {
  std::vector<double> knots;
  std::vector<int> mults;
  int offset = 0, poles = 0;
};

// Knots and poles are added to what out already holds, so it must come in fresh; after false its
// contents are not to be used. For degree 3, 7 poles and simple knots -3 to 7, the valid range is
// 0 to 4: the seam is 1, the poles number 4, three knots lie before the range and the offset is 3
// - (3 + 1 - 1) = 0.
bool Periodic(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults, int degree, int nbPoles,
              int first, int last, PeriodicKnots& out) {
  if (last <= first) return false;
  for (int i = first; i <= last; ++i) out.knots.push_back(knots(i)), out.mults.push_back(mults(i));
  const int seam = std::min(degree, std::max(out.mults.front(), out.mults.back()));
  out.mults.front() = out.mults.back() = seam;
  // The last knot is left out because it is the first one again, one period on; counting both
  // would give too many poles.
  for (size_t i = 0; i + 1 < out.mults.size(); ++i) out.poles += out.mults[i];
  // The periodic form's flat knots start with degree + 1 - seam knots before its first one; the file's with as many
  // as its multiplicities before the first knot of the range add up to.
  int before = 0;
  for (int i = knots.Lower(); i < first; ++i) before += mults(i);
  out.offset = before - (degree + 1 - seam);
  // A periodic form needs more poles than its degree here, and the run of poles taken must lie
  // inside the file's own.
  return out.poles > degree && out.offset >= 0 && out.offset + out.poles <= nbPoles;
}

// An end is clamped when its knot has multiplicity degree + 1. At degree 3 that is 4, so a single
// end with 3 is enough to make the spline count as unclamped.
bool Unclamped(const TColStd_Array1OfInteger& mults, int degree) {
  return mults(mults.Lower()) < degree + 1 || mults(mults.Upper()) < degree + 1;
}

// The parameters at which two forms of a curve or surface are compared: three inside each span of the range.
std::vector<double> Samples(const TColStd_Array1OfReal& knots, int first, int last) {
  std::vector<double> out;
  // The points lie at 0.2, 0.5 and 0.8 of a span, away from the knots themselves; four spans give
  // 12 parameters.
  for (int i = first; i < last; ++i)
    for (int k = 0; k < 3; ++k) out.push_back(knots(i) + (knots(i + 1) - knots(i)) * (0.2 + 0.3 * k));
  return out;
}

// How far the periodic form may stray from the file's curve or surface and still stand for it.
double Agreement(const Bnd_Box& poles) {
  // The tolerance grows with the diagonal of the box around the poles: a diagonal of 1000 allows
  // 1e-6, while one below 100 falls back to Precision::Confusion, 1e-7.
  return std::max(Precision::Confusion(), 1e-9 * std::sqrt(poles.SquareExtent()));
}

// A B-spline curve whose knots are not clamped is defined only between its knots of flat positions degree + 1 and
// poles + 1. One that closes there, written unrolled from a periodic curve, is made periodic again (when the
// periodic form agrees with it everywhere), so that a closed edge on it runs over its whole range; another is cut
// to that range.
Handle(Geom_BSplineCurve) WithinValidRange(const opencascade::handle<Geom_BSplineCurve>& curve) {
  const int degree = curve->Degree();
  // A periodic or clamped curve is returned as the same object, without a copy.
  if (curve->IsPeriodic() || !Unclamped(curve->Multiplicities(), degree)) return curve;
  const int first = curve->FirstUKnotIndex(), last = curve->LastUKnotIndex();
  PeriodicKnots p;
  // Periodic looks only at the knots and the number of poles. Whether the curve really closes on
  // itself is settled by comparing points further down.
  if (Periodic(curve->Knots(), curve->Multiplicities(), degree, curve->NbPoles(), first, last, p)) {
    TColgp_Array1OfPnt poles(1, p.poles);
    TColStd_Array1OfReal weights(1, p.poles);
    Bnd_Box box;
    for (int i = 1; i <= curve->NbPoles(); ++i) box.Add(curve->Pole(i));
    // The periodic poles are a run of the file's poles moved by the offset, each with its own
    // weight. The weights are taken for a non-rational curve too, where they are all 1.
    for (int i = 1; i <= p.poles; ++i) poles(i) = curve->Pole(i + p.offset), weights(i) = curve->Weight(i + p.offset);
    // The constructor throws when it does not accept the knots, multiplicities or weights. That is
    // no error here, since the curve can still be cut.
    try {
      Handle(Geom_BSplineCurve) periodic =
          new Geom_BSplineCurve(poles, weights, Reals(p.knots), Integers(p.mults), degree, Standard_True);
      const double tolerance = Agreement(box);
      bool agrees = true;
      for (double t : Samples(curve->Knots(), first, last))
        agrees = agrees && periodic->Value(t).Distance(curve->Value(t)) <= tolerance;
      if (agrees) return periodic;
    } catch (const Standard_Failure&) {
      // no periodic form: cut below
    }
  }
  // Segment changes the curve in place, so it works on a copy and the curve passed in keeps its
  // shape and knots.
  Handle(Geom_BSplineCurve) cut = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
  cut->Segment(curve->FirstParameter(), curve->LastParameter());
  return cut;
}

// The surface made periodic in u, or null when it has no periodic form in u that agrees with it.
Handle(Geom_BSplineSurface) PeriodicInU(const opencascade::handle<Geom_BSplineSurface>& surface) {
  // The v direction is carried over as it is, periodic or not, so this also works on a surface
  // that has been made periodic in v.
  const int u1 = surface->FirstUKnotIndex(), u2 = surface->LastUKnotIndex();
  const int nv = surface->NbVPoles();
  PeriodicKnots p;
  if (!Periodic(surface->UKnots(), surface->UMultiplicities(), surface->UDegree(), surface->NbUPoles(), u1, u2, p))
    return nullptr;
  TColgp_Array2OfPnt poles(1, p.poles, 1, nv);
  TColStd_Array2OfReal weights(1, p.poles, 1, nv);
  // The box takes in all poles of the file's surface, not just those used in the periodic form, so
  // the tolerance follows the size of the whole surface.
  Bnd_Box box;
  for (int i = 1; i <= surface->NbUPoles(); ++i)
    for (int j = 1; j <= nv; ++j) box.Add(surface->Pole(i, j));
  for (int i = 1; i <= p.poles; ++i)
    for (int j = 1; j <= nv; ++j) {
      poles(i, j) = surface->Pole(i + p.offset, j);
      weights(i, j) = surface->Weight(i + p.offset, j);
    }
  try {
    Handle(Geom_BSplineSurface) periodic = new Geom_BSplineSurface(
        poles, weights, Reals(p.knots), surface->VKnots(), Integers(p.mults), surface->VMultiplicities(),
        surface->UDegree(), surface->VDegree(), Standard_True, surface->IsVPeriodic());
    const double tolerance = Agreement(box);
    // Samples of both directions are combined, which gives nine points per patch, and a single
    // point out of tolerance refuses the periodic form.
    for (double u : Samples(surface->UKnots(), u1, u2))
      for (double v : Samples(surface->VKnots(), surface->FirstVKnotIndex(), surface->LastVKnotIndex()))
        if (periodic->Value(u, v).Distance(surface->Value(u, v)) > tolerance) return nullptr;
    return periodic;
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}

// Swaps u and v on a copy, lets PeriodicInU do the work and swaps the result back. The copy is
// needed because ExchangeUV changes the surface in place.
Handle(Geom_BSplineSurface) PeriodicInV(const opencascade::handle<Geom_BSplineSurface>& surface) {
  Handle(Geom_BSplineSurface) turned = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
  turned->ExchangeUV();
  Handle(Geom_BSplineSurface) periodic = PeriodicInU(turned);
  if (!periodic.IsNull()) periodic->ExchangeUV();
  return periodic;
}

// The same for each direction of a surface whose knots are not clamped in it: periodic where it closes so, the
// directions left open cut to their ranges.
Handle(Geom_BSplineSurface) WithinValidRange(const opencascade::handle<Geom_BSplineSurface>& surface) {
  const bool uOpen = !surface->IsUPeriodic() && Unclamped(surface->UMultiplicities(), surface->UDegree());
  const bool vOpen = !surface->IsVPeriodic() && Unclamped(surface->VMultiplicities(), surface->VDegree());
  if (!uOpen && !vOpen) return surface;
  // The u direction is treated first and v then starts from that result, so a surface closed both
  // ways, such as an unrolled torus, ends up periodic in both.
  Handle(Geom_BSplineSurface) out = surface;
  if (uOpen)
    if (Handle(Geom_BSplineSurface) periodic = PeriodicInU(out); !periodic.IsNull()) out = periodic;
  if (vOpen)
    if (Handle(Geom_BSplineSurface) periodic = PeriodicInV(out); !periodic.IsNull()) out = periodic;
  // Done when each unclamped direction has become periodic. If just one of them has not, the
  // surface is cut below.
  if ((!uOpen || out->IsUPeriodic()) && (!vOpen || out->IsVPeriodic())) return out;
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
  out->Bounds(u1, u2, v1, v2);
  // At this point out may still be the surface passed in, so the cut is made on a copy.
  Handle(Geom_BSplineSurface) cut = Handle(Geom_BSplineSurface)::DownCast(out->Copy());
  // Keeps a periodic direction as it is, clamps the others at their bounds.
  cut->CheckAndSegment(u1, u2, v1, v2);
  return cut;
}

Handle(Geom_Curve) BSplineCurve(KOVIExchangeBSplineCurve* spline, std::string& reason) {
  int degree = 0, n = 0, k = 0;
  short rational = 0, closed = 0, flag3 = 0, flag4 = 0;
  // The returns of this form use the comma operator: the text is stored in reason, then a null
  // handle is returned.
  if (spline->GetBSplineInfo(&degree, &n, &k, &rational, &closed, &flag3, &flag4) != S_OK)
    return reason = "the B-spline curve gave no counts", nullptr;
  // A full knot vector holds degree + poles + 1 values, so a cubic with 4 poles needs 8. The check
  // comes before the counts are used as buffer sizes, where a negative one would turn into a huge
  // size.
  if (degree < 1 || n < 2 || k != degree + n + 1) return reason = "the B-spline curve's counts are refused", nullptr;
  std::vector<double> points(3 * static_cast<size_t>(n)), full(static_cast<size_t>(k)), weights(static_cast<size_t>(n));
  if (spline->GetBSplineData(0, k, n, points.data(), full.data(), weights.data()) != S_OK)
    return reason = "the B-spline curve gave no data", nullptr;
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal w(1, n);
  // Coordinates are packed as x, y, z per pole, so the third pole (i = 2) starts at points[6]; the
  // modeller's arrays count from 1.
  for (int i = 0; i < n; ++i) poles(i + 1) = P(&points[3 * static_cast<size_t>(i)]), w(i + 1) = weights[static_cast<size_t>(i)];
  TColStd_Array1OfReal* knots = nullptr;
  TColStd_Array1OfInteger* mults = nullptr;
  Distinct(full, knots, mults);
  // The spline copies the arrays it is given, so they are freed on return, and also when its
  // constructor throws.
  std::unique_ptr<TColStd_Array1OfReal> ownKnots(knots);
  std::unique_ptr<TColStd_Array1OfInteger> ownMults(mults);
  // The weights go in only when the element calls itself rational; otherwise they are read but
  // ignored.
  Handle(Geom_BSplineCurve) built = rational ? new Geom_BSplineCurve(poles, w, *knots, *mults, degree)
                                             : new Geom_BSplineCurve(poles, *knots, *mults, degree);
  return WithinValidRange(built);
}

// A polyline as the modeller's curve of degree 1 through its points, one unit of parameter per segment.
Handle(Geom_Curve) PolyLine(KOVIExchangePolyLine* polyline, std::string& reason) {
  int n = 0;
  short flag1 = 0, flag2 = 0;
  if (polyline->GetPolyLineInfo(&n, &flag1, &flag2) != S_OK || n < 2)
    return reason = "the polyline gave fewer than two points", nullptr;
  std::vector<double> points(3 * static_cast<size_t>(n));
  if (polyline->GetPolyLineData(n, points.data()) != S_OK) return reason = "the polyline gave no points", nullptr;
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal knots(1, n);
  TColStd_Array1OfInteger mults(1, n);
  for (int i = 0; i < n; ++i) {
    poles(i + 1) = P(&points[3 * static_cast<size_t>(i)]);
    knots(i + 1) = i;
    // Ends of multiplicity 2 make the degree 1 curve begin and end at its outer points. Four
    // points give knots 0, 1, 2, 3 with multiplicities 2, 1, 1, 2, and parameter 1.5 is the middle
    // of the second segment.
    mults(i + 1) = i == 0 || i == n - 1 ? 2 : 1;
  }
  return new Geom_BSplineCurve(poles, knots, mults, 1);
}

Handle(Geom_Curve) Composite(KOVIExchangeCompositeCurve* composite, std::string& reason) {
  KOVListValKOVIExchangeCompositeCurveSegment_var* list = nullptr;
  if (composite->GetListOfSegments(list) != S_OK || !list) return reason = "the composite curve gave no segments", nullptr;
  // Takes ownership of the list, so that it is freed on each of the returns that follow.
  std::unique_ptr<KOVListValKOVIExchangeCompositeCurveSegment_var> own(list);
  GeomConvert_CompCurveToBSplineCurve joined;
  int added = 0;
  for (const KOVIExchangeCompositeCurveSegment_var& segment : *list) {
    KOVIExchangeCurve_var parent;
    if (!segment || segment->GetParentCurve(parent) != S_OK || !parent)
      return reason = "a segment of the composite curve has no curve", nullptr;
    // A segment's parent may itself be composite, in which case this recurses. A failed build
    // shows as a null basis, which Bounded passes on, and the check below then leaves the inner
    // reason as it is.
    KOVHostGeometryBuilder::Curve piece = KOVHostGeometryBuilder::BuildCurve(parent.get(), reason);
    Handle(Geom_Curve) bounded = KOVHostGeometryBuilder::Bounded(piece);
    Handle(Geom_BoundedCurve) part = Handle(Geom_BoundedCurve)::DownCast(bounded);
    if (part.IsNull()) {
      // With reason still empty the parent was built but gave no bounded piece, as with a line
      // that has neither extents nor end points.
      if (reason.empty()) reason = "a segment of the composite curve is unbounded";
      return nullptr;
    }
    int sense = 1;
    segment->GetSense(&sense);
    // Turned round after bounding, because the limits are given in the parent's own direction.
    if (sense < 0) part = Handle(Geom_BoundedCurve)::DownCast(part->Reversed());
    // Pieces are added in list order, each after what has been joined so far, and their ends must
    // meet within 1e-4. One that does not fit refuses the whole curve.
    if (!joined.Add(part, 1e-4, Standard_True)) return reason = "the segments of the composite curve do not meet", nullptr;
    ++added;
  }
  // An empty list passes the loop without an error, and there would be no joined curve to return.
  if (!added) return reason = "the composite curve has no segment", nullptr;
  return joined.BSplineCurve();
}

Handle(Geom_Surface) BSplineSurface(KOVIExchangeBSplineSurface* spline, std::string& reason) {
  int degree[2] = {0, 0}, n[2] = {0, 0}, k[2] = {0, 0};
  short rational = 0, closed[2] = {0, 0}, flag3 = 0, flag4 = 0;
  KOVBaseUnknown_var support;
  if (spline->GetBSplineInfo(degree, n, k, &rational, closed, &flag3, &flag4, support) != S_OK)
    return reason = "the B-spline surface gave no counts", nullptr;
  // Both directions must meet the rule knots = degree + poles + 1 before the pole grid is sized
  // from the counts.
  for (int i = 0; i < 2; ++i)
    if (degree[i] < 1 || n[i] < 2 || k[i] != degree[i] + n[i] + 1)
      return reason = "the B-spline surface's counts are refused", nullptr;
  const size_t count = static_cast<size_t>(n[0]) * static_cast<size_t>(n[1]);
  std::vector<double> points(3 * count), uFull(static_cast<size_t>(k[0])), vFull(static_cast<size_t>(k[1])), weights(count);
  if (spline->GetBSplineData(0, k[0], k[1], static_cast<int>(count), points.data(), uFull.data(), vFull.data(),
                             weights.data(), support) != S_OK)
    return reason = "the B-spline surface gave no data", nullptr;
  TColgp_Array2OfPnt poles(1, n[0], 1, n[1]);
  TColStd_Array2OfReal w(1, n[0], 1, n[1]);
  for (int j = 0; j < n[1]; ++j)
    for (int i = 0; i < n[0]; ++i) {
      // The poles come with u running fastest. In a grid of 4 by 3, i = 1 and j = 2 give index 9,
      // so the coordinates start at points[27] and go to pole (2, 3).
      const size_t at = static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(n[0]);
      poles(i + 1, j + 1) = P(&points[3 * at]);
      w(i + 1, j + 1) = weights[at];
    }
  TColStd_Array1OfReal *uKnots = nullptr, *vKnots = nullptr;
  TColStd_Array1OfInteger *uMults = nullptr, *vMults = nullptr;
  Distinct(uFull, uKnots, uMults);
  Distinct(vFull, vKnots, vMults);
  // Owned from here on, since the surface keeps copies of its own.
  std::unique_ptr<TColStd_Array1OfReal> ownU(uKnots), ownV(vKnots);
  std::unique_ptr<TColStd_Array1OfInteger> ownUm(uMults), ownVm(vMults);
  Handle(Geom_BSplineSurface) built =
      rational ? new Geom_BSplineSurface(poles, w, *uKnots, *vKnots, *uMults, *vMults, degree[0], degree[1])
               : new Geom_BSplineSurface(poles, *uKnots, *vKnots, *uMults, *vMults, degree[0], degree[1]);
  return WithinValidRange(built);
}

// The unbounded basis of a swept surface's profile: the surface's faces bound it.
Handle(Geom_Curve) Profile(KOVIExchangeCurve* generatrix, std::string& reason) {
  if (!generatrix) return reason = "the swept surface has no profile curve", nullptr;
  // Only the basis is used, so limits noted for the profile have no effect on the sweep. If the
  // build failed the basis is null and reason is already set.
  return KOVHostGeometryBuilder::BuildCurve(generatrix, reason).basis;
}

}  // namespace

// The order of the tests decides the kind when an element answers more than one interface. On
// failure the kind may already be set, so callers must judge success by the basis. A successful
// build does not clear reason.
KOVHostGeometryBuilder::Curve KOVHostGeometryBuilder::BuildCurve(KOVBaseUnknown* element, std::string& reason) {
  Curve out;
  KOVBaseUnknown_var handle(element);
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, c[3] = {0, 0, 0};
  double r1 = 0, r2 = 0;
  double scale = 1.0;  // modeller parameter per file parameter
  try {
    if (KOVIExchangeLine_var line = handle) {
      out.kind = "line";
      if (line->GetLineData(a, b) != S_OK) return reason = "the line gave no data", out;
      // The file's parameter counts in lengths of its direction vector, while Geom_Line has a unit
      // direction and counts in length. With a direction of length 2, file parameter 3 becomes
      // modeller parameter 6.
      scale = V(b).Magnitude();
      if (scale < kTiny) return reason = "the line has no direction", out;
      out.basis = new Geom_Line(P(a), gp_Dir(V(b)));
    } else if (KOVIExchangeCircle_var circle = handle) {
      out.kind = "circle";
      if (circle->GetCircleData(a, b, &r1) != S_OK) return reason = "the circle gave no data", out;
      // Written as a negated comparison so that a radius that is not a number is refused as well.
      if (!(r1 > kTiny)) return reason = "the circle has no radius", out;
      const double angles[1] = {0.0};
      double at0[3] = {0, 0, 0};
      gp_Vec x;
      const bool hasX = circle->GetCircleData(1, angles, at0) == S_OK;
      // The point at angle 0 minus the centre is the reference direction. For centre (1, 0, 0) and
      // point (1, 2, 0) it is (0, 2, 0), which makes the modeller's parameter 0 fall on that same
      // point.
      if (hasX) x = V(at0) - V(a);
      out.basis = new Geom_Circle(Placement(P(a), V(b), hasX ? &x : nullptr).Ax2(), r1);
    } else if (KOVIExchangeEllipse_var ellipse = handle) {
      out.kind = "ellipse";
      if (ellipse->GetEllipseData(a, b, c, &r1, &r2) != S_OK) return reason = "the ellipse gave no data", out;
      // Geom_Ellipse requires the major radius to be at least the minor one, so radii given the
      // other way round are refused here; equal radii pass.
      if (!(r2 > kTiny) || r1 < r2) return reason = "the ellipse's radii are refused", out;
      const gp_Vec major = V(b);
      // The normal is the cross product of the two axis vectors, in this order; swapping them
      // would reverse the direction in which the ellipse runs.
      out.basis = new Geom_Ellipse(Placement(P(a), major.Crossed(V(c)), &major).Ax2(), r1, r2);
    } else if (KOVIExchangeHyperbola_var hyperbola = handle) {
      out.kind = "hyperbola";
      double x[3] = {0, 0, 0};
      if (hyperbola->GetHyperbolaData2(a, b, x, &r1, &r2) != S_OK) return reason = "the hyperbola gave no data", out;
      const gp_Vec ref = V(x);
      out.basis = new Geom_Hyperbola(Placement(P(a), V(b), &ref).Ax2(), r1, r2);
    } else if (KOVIExchangeParabola_var parabola = handle) {
      out.kind = "parabola";
      if (parabola->GetParabolaData(a, b, c) != S_OK) return reason = "the parabola gave no data", out;
      // One vector carries two facts: its direction is the reference direction and its length the
      // focal distance, so (0, 3, 0) gives a focal distance of 3 along y.
      const gp_Vec focal = V(c);
      if (focal.Magnitude() < kTiny) return reason = "the parabola has no focal distance", out;
      out.basis = new Geom_Parabola(Placement(P(a), V(b), &focal).Ax2(), focal.Magnitude());
    } else if (KOVIExchangeBSplineCurve_var spline = handle) {
      out.kind = "bspline_curve";
      if ((out.basis = BSplineCurve(spline.get(), reason)).IsNull()) return out;
    } else if (KOVIExchangePolyLine_var polyline = handle) {
      out.kind = "polyline";
      if ((out.basis = PolyLine(polyline.get(), reason)).IsNull()) return out;
    } else if (KOVIExchangeCompositeCurve_var composite = handle) {
      out.kind = "composite_curve";
      if ((out.basis = Composite(composite.get(), reason)).IsNull()) return out;
    } else {
      return reason = "no curve kind the host builds", out;
    }
  } catch (const Standard_Failure& failure) {
    // Standard_Failure is the base of the modeller's exceptions, so this also covers what the
    // spline, polyline and composite helpers throw. The basis is cleared so that no partly built
    // result is taken for a good one.
    reason = std::string(failure.DynamicType()->Name()) + ": " + failure.GetMessageString();
    out.basis.Nullify();
    return out;
  }

  if (KOVIExchangeCurve_var curve = handle) {
    double first = 0, second = 0, start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    // Extents are parameters and need the scale, while end points are positions and do not. When
    // both are answered neither flag is set, and Bounded then returns the whole basis.
    const bool extents = curve->GetParamExtents(&first, &second) == S_OK;
    const bool ends = curve->GetEndPoints(start, end) == S_OK;
    // A whole circle or ellipse answers both; a relimited curve answers one of them.
    if (!(extents && ends)) {
      if (extents) out.hasExtents = true, out.first = first * scale, out.second = second * scale;
      if (ends) out.hasEnds = true, out.start = P(start), out.end = P(end);
    }
  }
  return out;
}

// Works like BuildCurve: the first matching interface decides the kind, and a null basis with a
// reason marks failure. Limits are read at the end, after the basis stands, and are only noted
// here.
KOVHostGeometryBuilder::Surface KOVHostGeometryBuilder::BuildSurface(KOVBaseUnknown* element, std::string& reason) {
  Surface out;
  KOVBaseUnknown_var handle(element);
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, x[3] = {0, 0, 0};
  double r1 = 0, r2 = 0;
  double vScale = 1.0;  // modeller v per file v
  KOVBaseUnknown_var support;
  KOVIExchangeSurface_var surface = handle;
  const double uv0[2] = {0.0, 0.0};
  try {
    if (KOVIExchangePlane_var plane = handle) {
      out.kind = "plane";
      if (plane->GetPlaneData(a, b, support) != S_OK) return reason = "the plane gave no data", out;
      if (V(b).Magnitude() < kTiny) return reason = "the plane has no normal", out;
      double dv[3] = {0, 0, 0};
      // The u tangent at (0, 0) serves as reference direction. Without the surface interface, or
      // when it refuses, Placement receives null and the modeller chooses the direction.
      const bool hasX = surface && surface->GetTangents(1, uv0, x, dv) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_Plane(Placement(P(a), V(b), hasX ? &ref : nullptr));
    } else if (KOVIExchangeCylinder_var cylinder = handle) {
      out.kind = "cylinder";
      if (cylinder->GetCylinderData(a, b, &r1, support) != S_OK) return reason = "the cylinder gave no data", out;
      if (!(r1 > kTiny)) return reason = "the cylinder has no radius", out;
      // At (0, 0) the outward or inward normal is radial, so it fixes the direction from which the
      // angle u is counted.
      const bool hasX = surface && surface->GetNormal(1, uv0, x) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_CylindricalSurface(Placement(P(a), V(b), hasX ? &ref : nullptr), r1);
    } else if (KOVIExchangeCone_var cone = handle) {
      out.kind = "cone";
      int flag = 0;
      double start = 0, end = 0;
      if (cone->GetConeData(a, b, &r1, &r2, &flag, &start, &end, support) != S_OK)
        return reason = "the cone gave no data", out;
      // The semi-angle must lie strictly between 0 and a right angle, which also keeps the cosine
      // used for the v scale above zero. A radius of 0 is allowed: the cone's origin is then its
      // apex.
      if (!(r2 > 0 && r2 < M_PI / 2) || r1 < 0) return reason = "the cone's semi-angle or radius is refused", out;
      const bool hasX = cone->GetConeData(x) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_ConicalSurface(Placement(P(a), V(b), hasX ? &ref : nullptr), r2, r1);
      // Geom_ConicalSurface measures v along the slanted line and the file along the axis. At a
      // semi-angle of 60 degrees the cosine is 0.5, so file v 5 becomes modeller v 10.
      vScale = 1.0 / std::cos(r2);
    } else if (KOVIExchangeSphere_var sphere = handle) {
      out.kind = "sphere";
      if (sphere->GetSphereData(a, &r1, b, support) != S_OK) return reason = "the sphere gave no data", out;
      if (!(r1 > kTiny)) return reason = "the sphere has no radius", out;
      const bool hasX = sphere->GetSphereInfo(x) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_SphericalSurface(Placement(P(a), V(b), hasX ? &ref : nullptr), r1);
    } else if (KOVIExchangeTorus_var torus = handle) {
      out.kind = "torus";
      if (torus->GetTorusData(a, b, &r1, &r2, support) != S_OK) return reason = "the torus gave no data", out;
      // The first radius may be 0, but the second, that of the tube, must exceed the threshold.
      if (!(r2 > kTiny) || r1 < 0) return reason = "the torus's radii are refused", out;
      const bool hasX = surface && surface->GetNormal(1, uv0, x) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_ToroidalSurface(Placement(P(a), V(b), hasX ? &ref : nullptr), r1, r2);
    } else if (KOVIExchangeBSplineSurface_var spline = handle) {
      out.kind = "bspline_surface";
      if ((out.basis = BSplineSurface(spline.get(), reason)).IsNull()) return out;
    } else if (KOVIExchangeSurfaceOfRevolution_var revolution = handle) {
      out.kind = "revolution";
      double start = 0, end = 0;
      KOVIExchangeCurve_var generatrix;
      if (revolution->GetSurfaceOfRevolutionData(a, b, &start, &end, generatrix) != S_OK)
        return reason = "the surface of revolution gave no data", out;
      if (V(a).Magnitude() < kTiny) return reason = "the surface of revolution has no axis", out;
      Handle(Geom_Curve) profile = Profile(generatrix.get(), reason);
      if (profile.IsNull()) return out;
      // Here a is the axis direction and b the point on it, the reverse of the order in the
      // cylinder, cone and torus branches.
      out.basis = new Geom_SurfaceOfRevolution(profile, gp_Ax1(P(b), gp_Dir(V(a))));
    } else if (KOVIExchangeTabulatedCylinder_var extrusion = handle) {
      out.kind = "extrusion";
      double limit1 = 0, limit2 = 0;
      KOVIExchangeCurve_var generatrix;
      if (extrusion->GetTabulatedCylinderData(a, &limit1, &limit2, generatrix) != S_OK)
        return reason = "the extrusion gave no data", out;
      if (V(a).Magnitude() < kTiny) return reason = "the extrusion has no direction", out;
      Handle(Geom_Curve) profile = Profile(generatrix.get(), reason);
      if (profile.IsNull()) return out;
      out.basis = new Geom_SurfaceOfLinearExtrusion(profile, gp_Dir(V(a)));
    } else if (KOVIExchangeOffsetSurface_var offset = handle) {
      out.kind = "offset_surface";
      KOVBaseUnknown_var basis = offset->GetOffsetSurfaceBasicSurface(support);
      if (!basis) return reason = "the offset surface has no basis", out;
      if (offset->GetOffsetSurfaceData(a, &r1, support) != S_OK) return reason = "the offset surface gave no data", out;
      // The basis surface may again be an offset or swept one. Only its unbounded basis is taken
      // over; the limits that count are those of the offset surface itself, read below.
      Surface inner = BuildSurface(basis.get(), reason);
      if (inner.basis.IsNull()) return out;
      out.basis = new Geom_OffsetSurface(inner.basis, r1);
    } else {
      return reason = "no surface kind the host builds", out;
    }
  } catch (const Standard_Failure& failure) {
    reason = std::string(failure.DynamicType()->Name()) + ": " + failure.GetMessageString();
    out.basis.Nullify();
    return out;
  }
  if (surface) {
    double uvMin[2] = {0, 0}, uvMax[2] = {0, 0};
    if (surface->GetParameterRelimitation(uvMin, uvMax, support) == S_OK) {
      out.relimited = true;
      out.uMin = uvMin[0], out.uMax = uvMax[0];
      // Only v is scaled, and the factor differs from 1 for cones alone; u goes over unchanged.
      out.vMin = uvMin[1] * vScale, out.vMax = uvMax[1] * vScale;
    }
  }
  return out;
}

// End points take precedence over extents. With neither, the basis comes back as it is, so an
// unlimited line stays unlimited. Callers must expect null, both for a null basis and for limits
// that enclose nothing.
Handle(Geom_Curve) KOVHostGeometryBuilder::Bounded(const Curve& curve) {
  if (curve.basis.IsNull()) return curve.basis;
  double first = curve.first, second = curve.second;
  if (curve.hasEnds) {
    first = Parameter(curve.basis, curve.start);
    second = Parameter(curve.basis, curve.end);
  } else if (!curve.hasExtents) {
    return curve.basis;
  }
  if (curve.basis->IsPeriodic()) {
    const double period = curve.basis->Period();
    // The start is brought into the base period and the end is moved by whole periods until it
    // follows within one turn. On a circle, -90 and 90 degrees become 270 and 450, an arc across
    // the seam; equal start and end give the full turn.
    first = ElCLib::InPeriod(first, curve.basis->FirstParameter(), curve.basis->FirstParameter() + period);
    while (second <= first + 1e-12) second += period;
    while (second > first + period + 1e-12) second -= period;
  } else {
    // A point past the end of a bounded curve (a file's vertex a little off its curve) projects onto the end.
    first = std::clamp(first, curve.basis->FirstParameter(), curve.basis->LastParameter());
    second = std::clamp(second, curve.basis->FirstParameter(), curve.basis->LastParameter());
    // On a closed curve the point where it closes stands for both ends: the piece runs from its start to its end.
    if (curve.basis->IsClosed()) {
      const double low = curve.basis->FirstParameter(), high = curve.basis->LastParameter();
      // On a closed curve over 0 to 10 the margin is 1e-8. If start and end both project to 0, the
      // end moves to 10 and the piece is the whole curve; if both project to 10, the start moves
      // to 0.
      const double eps = 1e-9 * std::max(1.0, high - low);
      if (std::fabs(first - high) <= eps) first = low;
      if (std::fabs(second - low) <= eps) second = high;
    }
  }
  // On a curve that is not periodic an end before the start has no meaning as a piece, and equal
  // parameters would make Geom_TrimmedCurve throw.
  if (!(second > first)) return nullptr;
  return new Geom_TrimmedCurve(curve.basis, first, second);
}

// Without a relimitation the basis itself is returned. The trimmed surface throws on limits it
// does not accept, and there is no try block here, so that exception reaches the caller.
Handle(Geom_Surface) KOVHostGeometryBuilder::Bounded(const Surface& surface) {
  if (surface.basis.IsNull() || !surface.relimited) return surface.basis;
  return new Geom_RectangularTrimmedSurface(surface.basis, surface.uMin, surface.uMax, surface.vMin, surface.vMax);
}
