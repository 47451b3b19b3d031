// Readers of points, directions, placements, conics, elementary and swept surfaces, polylines and B-splines.
#include "KOVStepReadGeometry.h"

#include <cmath>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVDXSdaiHelper.h"
#include "KOVMathConstants.h"
#include "KOVStepOptions.h"
#include "KOVStepReadGeometryInternal.h"
#include "KOVStepTools.h"

namespace {

// A real, directly or inside a typed value such as LENGTH_MEASURE(2.5).
bool RealOf(const DXSdaiPrimitiveH& value, double& out) {
  // The plain value is tried first. Otherwise one level of typing is opened and no more; a value
  // of another kind gives false.
  if (value.GetReal(out)) return true;
  return value.Kind() == DXSdaiValueKind::Typed && value.CrossPrimitive().GetReal(out);
}

// Goes through RealOf, so an integer written as a real or wrapped in a type is accepted too. The
// fraction is cut off towards zero: 3.9 gives 3. NaN, infinities and magnitudes above 2.0e9 are
// refused first, since converting a double that doesn't fit an int is undefined. out is written
// only on success.
bool IntOf(const DXSdaiPrimitiveH& value, int& out) {
  double d = 0;
  if (!RealOf(value, d) || !std::isfinite(d) || std::fabs(d) > 2.0e9) return false;
  out = static_cast<int>(d);
  return true;
}

// The instance is used without a null test, here and in the other attribute helpers, so callers
// must pass one that exists.
bool AttrReal(DXSdaiAppInstance* instance, const char* name, double& out) {
  return RealOf(instance->GetAttribute(name), out);
}

// Follows a reference given directly or inside a typed value, and gives null for anything else.
// The readers take null as a missing attribute.
DXSdaiAppInstance* AttrInstance(DXSdaiAppInstance* instance, const char* name) {
  DXSdaiPrimitiveH value = instance->GetAttribute(name);
  if (DXSdaiAppInstance* direct = value.GetInstance()) return direct;
  return value.Kind() == DXSdaiValueKind::Typed ? value.CrossPrimitive().GetInstance() : nullptr;
}

DXSdaiAggrInstance* AttrAggregate(DXSdaiAppInstance* instance, const char* name) {
  return instance->GetAttribute(name).GetAggregate();
}

// Accepts a boolean or a logical. An unset attribute, a value of another kind and a logical that
// is neither true nor false all count as 0, so these flags cannot make a reader fail.
int IsTrue(DXSdaiAppInstance* instance, const char* name) {
  DXSdaiPrimitiveH value = instance->GetAttribute(name);
  DXSdaiBoolean b = DXSdaiFALSE;
  if (value.GetBoolean(b)) return b == DXSdaiTRUE ? 1 : 0;
  DXSdaiLogical l = DXSdaiLogicalFALSE;
  return value.GetLogical(l) && l == DXSdaiLogicalTRUE ? 1 : 0;
}

// Two or three reals; a 2D triple reads z = 0.
bool ReadTriple(const DXSdaiAggrInstance* list, double scale, double out[3]) {
  // A null list counts as empty and is refused like one with a single coordinate or four. The
  // values are gathered in v first, so out stays untouched on failure. With scale 10, the list (1,
  // 2) gives (10, 20, 0).
  const int n = list ? list->GetMemberCount() : 0;
  if (n < 2 || n > 3) return false;
  double v[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < n; ++k)
    if (!RealOf(list->GetMember(k + 1), v[k])) return false;
  for (int k = 0; k < 3; ++k) out[k] = v[k] * scale;
  return true;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Divides by the length: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). The negated comparison
// also catches NaN. Components near 1e200 overflow when squared and those near 1e-200 vanish, so
// both are refused. On false, v is unchanged, which callers use to fall back to another direction.
bool Normalise(double v[3]) {
  const double n = std::sqrt(Dot(v, v));
  if (!(n > 0.0) || !std::isfinite(n)) return false;
  for (int k = 0; k < 3; ++k) v[k] /= n;
  return true;
}

// A unit vector perpendicular to p, taken in the plane of p and its smallest component's axis.
void Perpendicular(const double p[3], double w[3]) {
  // i ends up as the index of the smallest component by magnitude, the lower index winning a tie.
  // The other two are then the larger ones, which keeps the division below well conditioned.
  int i = std::fabs(p[0]) > std::fabs(p[1]) ? 1 : 0;
  double m = std::fabs(p[i]);
  if (m > std::fabs(p[2])) {
    i = 2;
    m = std::fabs(p[2]);
  }
  w[0] = w[1] = w[2] = 0.0;
  // With a component of exactly 0, the axis of that component is already perpendicular: (0, 0, 1)
  // gives (1, 0, 0). This branch also takes a null p, which gives (1, 0, 0) as well, so the
  // division is never reached with p[k] equal to 0.
  if (m == 0.0) {
    w[i] = 1.0;
    return;
  }
  // w[i] stays 0 and the other two are set so that p[j] * w[j] and p[k] * w[k] cancel. For p = (1,
  // 2, 2), i is 0, t is -1 and s is the root of 2, so w is about (0, 0.707, -0.707).
  const int j = (i + 1) % 3, k = (i + 2) % 3;
  const double t = -p[j] / p[k];
  const double s = std::sqrt(t * t + 1.0);
  w[j] = 1.0 / s;
  w[k] = t / s;
}

int ReadPosition(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3], double angle,
                 double length) {
  // Shared by the conics and elementary surfaces, whose placement sits in the same attribute. A
  // missing placement is a failure here; no default frame is put in its place.
  DXSdaiAppInstance* position = AttrInstance(instance, "POSITION");
  if (!position) return 0;
  return KOVStepReadAxis2Placement3D(position, origin, axis, refDir, angle, length);
}

// Copies a list of integers and a list of reals of the same length, at most capacity long.
int ReadKnotPair(DXSdaiAppInstance* instance, const char* multName, const char* knotName, int capacity, int* mults,
                 double* knots, int* count) {
  DXSdaiAggrInstance* m = AttrAggregate(instance, multName);
  DXSdaiAggrInstance* k = AttrAggregate(instance, knotName);
  if (!m || !k) return 0;
  const int n = m->GetMemberCount();
  // The capacity is checked before anything is written. Later failures can leave mults and knots
  // partly filled, but count is set only on success, so it must not be read after a 0.
  if (n < 1 || n != k->GetMemberCount() || n > capacity) return 0;
  for (int i = 0; i < n; ++i) {
    if (!IntOf(m->GetMember(i + 1), mults[i]) || mults[i] < 1) return 0;
    if (!RealOf(k->GetMember(i + 1), knots[i])) return 0;
  }
  *count = n;
  return 1;
}

// The full knot vector: every distinct knot repeated by its multiplicity, written straight into the caller's
// n entries. A first pass checks that both lists have the same length, that every multiplicity is at least 1,
// that the knots read as reals and do not decrease, and that the multiplicities add up to n exactly; only then
// is anything written, so a malformed list can neither overrun the caller's array nor leave it half filled.
int ExpandKnots(DXSdaiAppInstance* instance, const char* multName, const char* knotName, int n, double* out) {
  // With multiplicities (3, 1, 3), knots (0, 0.5, 1) and n = 7, the result is 0, 0, 0, 0.5, 1, 1,
  // 1. With n = 8 it is 0, as the sum must match exactly.
  DXSdaiAggrInstance* m = AttrAggregate(instance, multName);
  DXSdaiAggrInstance* k = AttrAggregate(instance, knotName);
  if (!m || !k || n < 1) return 0;
  const int count = m->GetMemberCount();
  // More distinct knots than n can't fit, because each takes at least one entry.
  if (count < 1 || count != k->GetMemberCount() || count > n) return 0;
  long long sum = 0;
  double previous = 0.0;
  for (int i = 1; i <= count; ++i) {
    int multiplicity = 0;
    double knot = 0.0;
    if (!IntOf(m->GetMember(i), multiplicity) || multiplicity < 1) return 0;
    if (!RealOf(k->GetMember(i), knot) || !std::isfinite(knot) || (i > 1 && knot < previous)) return 0;
    previous = knot;
    sum += multiplicity;
    // Stopping at the first excess keeps the sum small however many multiplicities follow.
    if (sum > n) return 0;
  }
  if (sum != n) return 0;
  // A null out asks for the check alone. KOVStepReadBSplineSurfaceKnotVectors uses this to test
  // both directions before writing either.
  if (!out) return 1;
  int j = 0;
  for (int i = 1; i <= count; ++i) {
    int multiplicity = 0;
    double knot = 0.0;
    // The results are not tested again, since the first pass has read these same members
    // successfully.
    IntOf(m->GetMember(i), multiplicity);
    RealOf(k->GetMember(i), knot);
    for (int r = 0; r < multiplicity; ++r) out[j++] = knot;
  }
  return 1;
}

// Indexed points of a tessellated edge: 1-based indices into the POSITION_COORDS of its coordinates list.
int ReadLineStrip(DXSdaiAppInstance* instance, int n, double* points, double length) {
  DXSdaiAggrInstance* strip = KOVDXSdaiHelper::Instance::GetAggregate(instance, "LINE_STRIP");
  DXSdaiAppInstance* coordinates = KOVDXSdaiHelper::Instance::GetInstance(instance, "COORDINATES");
  // The strip must have exactly the n points the caller made room for, neither more nor fewer.
  if (!strip || !coordinates || strip->GetMemberCount() != n) return 0;
  DXSdaiAggrInstance* positions = AttrAggregate(coordinates, "POSITION_COORDS");
  if (!positions) return 0;
  for (int k = 0; k < n; ++k) {
    int index = 0;
    // The index comes from the file, so it is checked against the coordinates list before use. A
    // third strip entry of 5 takes the fifth coordinate triple to points[6] to points[8].
    if (!IntOf(strip->GetMember(k + 1), index) || index < 1 || index > positions->GetMemberCount()) return 0;
    if (!ReadTriple(positions->GetAggregateMember(index), length, points + 3 * k)) return 0;
  }
  return 1;
}

// Without options the answer is no, as it is when the mapping table is filled.
bool PolyhedralAllowed() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  return options && options->IsPolyhedralAllowed();
}

}  // namespace

// The unnamed factor is the angle, which has no bearing on a point; it is there so that callers
// can pass both factors the same way. Coordinates come out multiplied by length.
int KOVStepReadCartesianPoint(DXSdaiAppInstance* instance, double point[3], double, double length) {
  return ReadTriple(AttrAggregate(instance, "COORDINATES"), length, point) ? 1 : 0;
}

// f scales the ratios and is not an angle: KOVStepReadVector passes the length factor, the 3D
// placement passes 1. A null direction returns 0, although dir has been overwritten by then.
int KOVStepReadDirection(DXSdaiAppInstance* instance, double dir[3], double, double f) {
  if (!ReadTriple(AttrAggregate(instance, "DIRECTION_RATIOS"), f, dir)) return 0;
  return dir[0] == 0.0 && dir[1] == 0.0 && dir[2] == 0.0 ? 0 : 1;
}

// The length factor goes into dir and not into the magnitude, so that their product is scaled
// once. Ratios (0, 0, 1), magnitude 2 and length 10 give dir (0, 0, 10) and magnitude 2, hence (0,
// 0, 20) when multiplied.
int KOVStepReadVector(DXSdaiAppInstance* instance, double dir[3], double* magnitude, double angle, double length) {
  DXSdaiAppInstance* orientation = AttrInstance(instance, "ORIENTATION");
  if (!orientation) return 0;
  if (!AttrReal(instance, "MAGNITUDE", *magnitude)) return 0;
  return KOVStepReadDirection(orientation, dir, angle, length);
}

// The axis comes back as its ratios times length. It isn't brought to unit length here, unlike the
// axis of KOVStepReadAxis2Placement3D.
int KOVStepReadAxis1Placement(DXSdaiAppInstance* instance, double origin[3], double axis[3], double angle,
                              double length) {
  DXSdaiAppInstance* location = AttrInstance(instance, "LOCATION");
  if (!location || !KOVStepReadCartesianPoint(location, origin, angle, length)) return 0;
  if (!instance->IsAttributeSet("AXIS")) return 0;
  DXSdaiAppInstance* axisInstance = AttrInstance(instance, "AXIS");
  if (!axisInstance) return 0;
  return KOVStepReadDirection(axisInstance, axis, angle, length);
}

// The frame is made orthonormal here so that every matrix, normal and point derived from it is right
// whatever the length of the file's direction ratios: Z/|Z|, then X without its Z part, normalised.
int KOVStepReadAxis2Placement3D(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                                double angle, double length) {
  DXSdaiAppInstance* location = AttrInstance(instance, "LOCATION");
  if (!location || !KOVStepReadCartesianPoint(location, origin, angle, length)) return 0;
  // A set attribute that isn't an instance makes the whole read fail, while a direction that can't
  // be read or is null only leaves its flag false, and the frame is completed as if it had not
  // been given.
  bool axisRead = false;
  if (instance->IsAttributeSet("AXIS")) {
    DXSdaiAppInstance* axisInstance = AttrInstance(instance, "AXIS");
    if (!axisInstance) return 0;
    // Read with a factor of 1, since only the direction counts and the length is divided out
    // anyway.
    axisRead = KOVStepReadDirection(axisInstance, axis, 0.0, 1.0) == 1;
    // Ratios whose length overflows or underflows give no direction: a null axis, so that the frame is singular.
    if (axisRead && !Normalise(axis)) axis[0] = axis[1] = axis[2] = 0.0;
  }
  bool refRead = false;
  if (instance->IsAttributeSet("REF_DIRECTION")) {
    DXSdaiAppInstance* refInstance = AttrInstance(instance, "REF_DIRECTION");
    if (!refInstance) return 0;
    refRead = KOVStepReadDirection(refInstance, refDir, 0.0, 1.0) == 1;
  }
  if (refRead && axisRead) {
    // Takes the part of the reference direction along the axis away, which works because the axis
    // has unit length. Axis (0, 0, 1) and reference (3, 0, 4) give d = 4, then (3, 0, 0) and
    // finally (1, 0, 0). Nothing is left when both are parallel, and Normalise then returns false.
    const double d = Dot(refDir, axis);
    for (int k = 0; k < 3; ++k) refDir[k] -= d * axis[k];
    if (Normalise(refDir)) return 1;
    Perpendicular(axis, refDir);  // reference direction along the axis: any perpendicular will do
    return 1;
  }
  if (refRead) {
    Normalise(refDir);
    Perpendicular(refDir, axis);
    return 1;
  }
  // With neither direction usable, the frame is that of the coordinate axes: X as reference, Z as
  // axis.
  if (!axisRead) {
    refDir[0] = 1.0, refDir[1] = 0.0, refDir[2] = 0.0;
    axis[0] = 0.0, axis[1] = 0.0, axis[2] = 1.0;
    return 1;
  }
  // Only the axis is known, so the reference direction is free within its normal plane; an axis of
  // (0, 0, 1) gets (1, 0, 0).
  Perpendicular(axis, refDir);
  return 1;
}

int KOVStepReadLine(DXSdaiAppInstance* instance, double origin[3], double dir[3], double angle, double length) {
  DXSdaiAppInstance* pnt = AttrInstance(instance, "PNT");
  if (!pnt || !KOVStepReadCartesianPoint(pnt, origin, angle, length)) return 0;
  DXSdaiAppInstance* vector = AttrInstance(instance, "DIR");
  if (!vector) return 0;
  double magnitude = 0.0;
  if (!KOVStepReadVector(vector, dir, &magnitude, angle, length)) return 0;
  // dir already holds the length factor from KOVStepReadVector, so the magnitude is applied as it
  // was read. Applying length again would scale the line's direction twice.
  for (int k = 0; k < 3; ++k) dir[k] *= magnitude;
  return 1;
}

// The placement is read before the radius, so the frame arrays may be filled although the result
// is 0. The radius must be above 0 after scaling.
int KOVStepReadCircle(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3], double* radius,
                      double angle, double length) {
  if (!ReadPosition(instance, origin, axis, refDir, angle, length)) return 0;
  if (!AttrReal(instance, "RADIUS", *radius)) return 0;
  *radius *= length;
  return *radius > 0.0 ? 1 : 0;
}

int KOVStepReadHyperbola(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                         double* semiAxis, double* semiImagAxis, double angle, double length) {
  if (!ReadPosition(instance, origin, axis, refDir, angle, length)) return 0;
  if (!AttrReal(instance, "SEMI_AXIS", *semiAxis) || !AttrReal(instance, "SEMI_IMAG_AXIS", *semiImagAxis)) return 0;
  *semiAxis *= length;
  *semiImagAxis *= length;
  // Only 0 is refused. The sign of both semi-axes is passed on as read.
  return *semiAxis != 0.0 ? 1 : 0;
}

int KOVStepReadParabola(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                        double* focalDist, double angle, double length) {
  if (!ReadPosition(instance, origin, axis, refDir, angle, length)) return 0;
  if (!AttrReal(instance, "FOCAL_DIST", *focalDist)) return 0;
  *focalDist *= length;
  // The focal distance keeps its sign; a value of 0 is refused, as the parabola would collapse.
  return *focalDist != 0.0 ? 1 : 0;
}

int KOVStepReadPlane(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3], double angle,
                     double length) {
  return ReadPosition(instance, origin, axis, refDir, angle, length);
}

// Sizes are checked before the placement, so a bad semi-axis leaves the frame arrays untouched.
// Both must be above 0, but no order is required: the first may be the smaller one.
int KOVStepReadEllipse(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                       double* semiAxis1, double* semiAxis2, double angle, double length) {
  if (!AttrReal(instance, "SEMI_AXIS_1", *semiAxis1)) return 0;
  *semiAxis1 *= length;
  if (*semiAxis1 <= 0.0) return 0;
  if (!AttrReal(instance, "SEMI_AXIS_2", *semiAxis2)) return 0;
  *semiAxis2 *= length;
  if (*semiAxis2 <= 0.0) return 0;
  return ReadPosition(instance, origin, axis, refDir, angle, length);
}

int KOVStepReadCylindricalSurface(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                                  double* radius, double angle, double length) {
  if (!AttrReal(instance, "RADIUS", *radius)) return 0;
  *radius *= length;
  if (*radius <= 0.0) return 0;
  return ReadPosition(instance, origin, axis, refDir, angle, length);
}

// A sphere is described by the same two attributes as a cylinder, RADIUS and POSITION, so the
// reading and the checks are shared. A change to the cylinder reader changes spheres as well.
int KOVStepReadSphericalSurface(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                                double* radius, double angle, double length) {
  return KOVStepReadCylindricalSurface(instance, origin, axis, refDir, radius, angle, length);
}

int KOVStepReadConicalSurface(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                              double* radius, double* semiAngle, double angle, double length) {
  if (!AttrReal(instance, "RADIUS", *radius)) return 0;
  *radius *= length;
  // A radius of 0 is accepted, unlike for a cylinder: the placement then lies at the cone's apex.
  if (*radius < 0.0) return 0;
  if (!AttrReal(instance, "SEMI_ANGLE", *semiAngle)) return 0;
  *semiAngle *= angle;
  // Tested after the conversion, because the upper bound is in radians. With an angle factor of
  // about 0.0174533, a file value of 30 becomes about 0.5236.
  if (*semiAngle < 0.0 || *semiAngle > KOVPI) return 0;
  return ReadPosition(instance, origin, axis, refDir, angle, length);
}

// The radii only have to differ from 0 and are not compared with each other, so a torus whose
// minor radius exceeds the major one, which meets itself, is read too. The mapping table sends
// plain and degenerate tori to the same element class.
int KOVStepReadToroidalSurface(DXSdaiAppInstance* instance, double origin[3], double axis[3], double refDir[3],
                               double* majorRadius, double* minorRadius, double angle, double length) {
  if (!AttrReal(instance, "MAJOR_RADIUS", *majorRadius)) return 0;
  *majorRadius *= length;
  if (*majorRadius == 0.0) return 0;
  if (!AttrReal(instance, "MINOR_RADIUS", *minorRadius)) return 0;
  *minorRadius *= length;
  if (*minorRadius == 0.0) return 0;
  return ReadPosition(instance, origin, axis, refDir, angle, length);
}

// The swept curve is handed back as an instance for the caller to build. It may already be set
// when a later step fails, so the return value decides whether it counts.
int KOVStepReadSurfaceOfExtrusion(DXSdaiAppInstance* instance, DXSdaiAppInstance** sweptCurve, double vector[3],
                                  double angle, double length) {
  DXSdaiAppInstance* axis = AttrInstance(instance, "EXTRUSION_AXIS");
  if (!axis) return 0;
  *sweptCurve = AttrInstance(instance, "SWEPT_CURVE");
  if (!*sweptCurve) return 0;
  double magnitude = 0.0;
  if (!KOVStepReadVector(axis, vector, &magnitude, angle, length)) return 0;
  // The result is the full extrusion vector: ratios (0, 0, 1), magnitude 5 and length 10 give (0,
  // 0, 50).
  for (int k = 0; k < 3; ++k) vector[k] *= magnitude;
  return 1;
}

// As for the extrusion, the curve is returned unbuilt. The axis goes through
// KOVStepReadAxis1Placement, so its length is not 1 in general.
int KOVStepReadSurfaceOfRevolution(DXSdaiAppInstance* instance, DXSdaiAppInstance** sweptCurve, double origin[3],
                                   double axis[3], double angle, double length) {
  DXSdaiAppInstance* position = AttrInstance(instance, "AXIS_POSITION");
  if (!position) return 0;
  *sweptCurve = AttrInstance(instance, "SWEPT_CURVE");
  if (!*sweptCurve) return 0;
  return KOVStepReadAxis1Placement(position, origin, axis, angle, length);
}

// The distance may be negative or 0; its sign is kept for the caller. The basis surface is
// returned as an instance and may be set even when the distance can't be read.
int KOVStepReadOffsetSurface(DXSdaiAppInstance* instance, DXSdaiAppInstance** basisSurface, double* distance,
                             double, double length) {
  *basisSurface = AttrInstance(instance, "BASIS_SURFACE");
  if (!*basisSurface) return 0;
  if (!AttrReal(instance, "DISTANCE", *distance)) return 0;
  *distance *= length;
  return 1;
}

// First of two calls: the count tells the caller how large an array KOVStepReadCompositeCurve
// needs. A curve without segments is refused.
int KOVStepReadCompositeCurveInfo(DXSdaiAppInstance* instance, int* nbSegments, int* selfIntersect) {
  DXSdaiAggrInstance* segments = AttrAggregate(instance, "SEGMENTS");
  if (!segments) return 0;
  *nbSegments = segments->GetMemberCount();
  if (*nbSegments < 1) return 0;
  *selfIntersect = IsTrue(instance, "SELF_INTERSECT");
  return 1;
}

int KOVStepReadCompositeCurve(DXSdaiAppInstance* instance, int n, DXSdaiAppInstance** segments) {
  DXSdaiAggrInstance* list = AttrAggregate(instance, "SEGMENTS");
  if (!list) return 0;
  // Asking for more segments than there are fails before anything is written; asking for fewer
  // gives the first n. The entries are passed on without a null test, which is left to the caller.
  if (n > list->GetMemberCount()) return 0;
  for (int k = 0; k < n; ++k) segments[k] = list->GetInstanceMember(k + 1);
  return 1;
}

int KOVStepReadPolyLineInfo(DXSdaiAppInstance* instance, int* nbPoints) {
  // POINTS takes precedence: if the list is there but empty, the result is 0 and LINE_STRIP isn't
  // tried. KOVStepReadPolyLine chooses in the same order, so that the count given here fits the
  // points read there.
  if (DXSdaiAggrInstance* points = AttrAggregate(instance, "POINTS")) {
    *nbPoints = points->GetMemberCount();
    return *nbPoints > 0 ? 1 : 0;
  }
  DXSdaiAggrInstance* strip = AttrAggregate(instance, "LINE_STRIP");
  if (!strip || !PolyhedralAllowed() || strip->GetMemberCount() < 1) return 0;
  *nbPoints = strip->GetMemberCount();
  return 1;
}

int KOVStepReadPolyLine(DXSdaiAppInstance* instance, int n, double* points, double angle, double length) {
  // points needs room for 3 * n doubles. From POINTS the first n are taken and a shorter list
  // fails, possibly after some were written. A LINE_STRIP, by contrast, must have exactly n
  // entries.
  if (DXSdaiAggrInstance* list = AttrAggregate(instance, "POINTS")) {
    if (n < 1) return 1;
    for (int k = 0; k < n; ++k) {
      if (k + 1 > list->GetMemberCount()) return 0;
      DXSdaiAppInstance* point = list->GetInstanceMember(k + 1);
      if (!point || !KOVStepReadCartesianPoint(point, points + 3 * k, angle, length)) return 0;
    }
    return 1;
  }
  if (!PolyhedralAllowed()) return 0;
  return ReadLineStrip(instance, n, points, length);
}

// Gives the sizes needed to allocate for the control point, knot and weight readers. The degree
// must be at least 1, and the outputs count only when 1 is returned.
int KOVStepReadBSplineCurveInfo(DXSdaiAppInstance* instance, int* degree, int* nbControlPoints, int* closed,
                                int* selfIntersect) {
  DXSdaiAggrInstance* list = AttrAggregate(instance, "CONTROL_POINTS_LIST");
  if (!list) return 0;
  *nbControlPoints = list->GetMemberCount();
  if (*nbControlPoints < 1) return 0;
  if (!IntOf(instance->GetAttribute("DEGREE"), *degree) || *degree <= 0) return 0;
  *closed = IsTrue(instance, "CLOSED_CURVE");
  *selfIntersect = IsTrue(instance, "SELF_INTERSECT");
  return 1;
}

int KOVStepReadBSplineCurveControlPoints(DXSdaiAppInstance* instance, int capacity, double* points, double angle,
                                         double length) {
  DXSdaiAggrInstance* list = AttrAggregate(instance, "CONTROL_POINTS_LIST");
  // The capacity counts points, not doubles, so the array must hold 3 * capacity values. A list
  // that is too long is refused as a whole and not cut short.
  if (!list || list->GetMemberCount() < 1 || list->GetMemberCount() > capacity) return 0;
  for (int k = 0; k < list->GetMemberCount(); ++k) {
    DXSdaiAppInstance* point = list->GetInstanceMember(k + 1);
    if (!point || !KOVStepReadCartesianPoint(point, points + 3 * k, angle, length)) return 0;
  }
  return 1;
}

// Gives distinct knots with their multiplicities. KOVStepReadBSplineCurveKnotVector gives the same
// knots written out, and also checks their order and total.
int KOVStepReadBSplineCurveKnots(DXSdaiAppInstance* instance, int capacity, int* multiplicities, double* knots,
                                 int* count) {
  return ReadKnotPair(instance, "KNOT_MULTIPLICITIES", "KNOTS", capacity, multiplicities, knots, count);
}

int KOVStepReadBSplineCurveWeights(DXSdaiAppInstance* instance, int n, double* weights) {
  DXSdaiAggrInstance* list = AttrAggregate(instance, "WEIGHTS_DATA");
  // n is the number of control points, as each needs its own weight. A null weights array runs the
  // same checks without storing anything.
  if (!list || list->GetMemberCount() < 1 || list->GetMemberCount() != n) return 0;
  double weight = 0.0;
  for (int k = 0; k < n; ++k) {
    if (!RealOf(list->GetMember(k + 1), weight)) return 0;
    if (weights) weights[k] = weight;
  }
  return 1;
}

// n is the length of the full vector, which for a B-spline is control points plus degree plus 1: 5
// points of degree 3 need 9. A null array only checks the lists.
int KOVStepReadBSplineCurveKnotVector(DXSdaiAppInstance* instance, int n, double* knots) {
  return ExpandKnots(instance, "KNOT_MULTIPLICITIES", "KNOTS", n, knots);
}

int KOVStepReadBSplineSurfaceKnotVectors(DXSdaiAppInstance* instance, int nu, double* uKnots, int nv,
                                         double* vKnots) {
  // Both directions are checked before either is written, so a fault in V can't leave the U array
  // filled. If either array is null, the call ends as a check of both.
  if (!ExpandKnots(instance, "U_MULTIPLICITIES", "U_KNOTS", nu, nullptr) ||
      !ExpandKnots(instance, "V_MULTIPLICITIES", "V_KNOTS", nv, nullptr))
    return 0;
  if (!uKnots || !vKnots) return 1;
  ExpandKnots(instance, "U_MULTIPLICITIES", "U_KNOTS", nu, uKnots);
  ExpandKnots(instance, "V_MULTIPLICITIES", "V_KNOTS", nv, vKnots);
  return 1;
}

int KOVStepReadBSplineSurfaceInfo(DXSdaiAppInstance* instance, int* uDegree, int* vDegree, int* nbU, int* nbV,
                                  int* uClosed, int* vClosed, int* selfIntersect) {
  DXSdaiAggrInstance* grid = AttrAggregate(instance, "CONTROL_POINTS_LIST");
  if (!grid) return 0;
  *nbU = grid->GetMemberCount();
  if (*nbU < 1) return 0;
  // The V count is taken from the first row alone. That the other rows are equally long is
  // verified by the control point and weight readers.
  DXSdaiAggrInstance* first = grid->GetAggregateMember(1);
  *nbV = first ? first->GetMemberCount() : 0;
  if (*nbV < 1) return 0;
  if (!IntOf(instance->GetAttribute("U_DEGREE"), *uDegree) || *uDegree <= 0) return 0;
  if (!IntOf(instance->GetAttribute("V_DEGREE"), *vDegree) || *vDegree <= 0) return 0;
  *uClosed = IsTrue(instance, "U_CLOSED");
  *vClosed = IsTrue(instance, "V_CLOSED");
  *selfIntersect = IsTrue(instance, "SELF_INTERSECT");
  return 1;
}

int KOVStepReadBSplineSurfaceControlPoints(DXSdaiAppInstance* instance, int nU, int nV, double* points, double angle,
                                           double length) {
  DXSdaiAggrInstance* grid = AttrAggregate(instance, "CONTROL_POINTS_LIST");
  if (!grid || nU < 1 || nV < 1 || grid->GetMemberCount() != nU) return 0;
  for (int i = 0; i < nU; ++i) {
    DXSdaiAggrInstance* row = grid->GetAggregateMember(i + 1);
    if (!row || row->GetMemberCount() != nV) return 0;
    if (!points) continue;
    for (int j = 0; j < nV; ++j) {
      DXSdaiAppInstance* point = row->GetInstanceMember(j + 1);
      // U runs fastest in the array although the file lists the grid row by row. With nU = 4, the
      // point at i = 1, j = 2 has index 9 and fills points[27] to points[29]. A null array checks
      // only the shape of the grid, not the points.
      if (!point || !KOVStepReadCartesianPoint(point, points + 3 * (i + j * nU), angle, length)) return 0;
    }
  }
  return 1;
}

int KOVStepReadBSplineSurfaceKnots(DXSdaiAppInstance* instance, int uCapacity, int* uMultiplicities, double* uKnots,
                                   int* uCount, int vCapacity, int* vMultiplicities, double* vKnots, int* vCount) {
  // V is read only if U succeeded, and the U outputs stay filled if V then fails. Each direction
  // is checked against its own capacity.
  return ReadKnotPair(instance, "U_MULTIPLICITIES", "U_KNOTS", uCapacity, uMultiplicities, uKnots, uCount) &&
                 ReadKnotPair(instance, "V_MULTIPLICITIES", "V_KNOTS", vCapacity, vMultiplicities, vKnots, vCount)
             ? 1
             : 0;
}

int KOVStepReadBSplineSurfaceWeights(DXSdaiAppInstance* instance, int nU, int nV, double* weights) {
  DXSdaiAggrInstance* grid = AttrAggregate(instance, "WEIGHTS_DATA");
  if (!grid || nU < 1 || nV < 1 || grid->GetMemberCount() != nU) return 0;
  for (int i = 0; i < nU; ++i) {
    DXSdaiAggrInstance* row = grid->GetAggregateMember(i + 1);
    if (!row || row->GetMemberCount() != nV) return 0;
    double weight = 0.0;
    for (int j = 0; j < nV; ++j) {
      // Weights are read even when the array is null, so that such a call also finds a value that
      // isn't a number. They use the same i + j * nU order as the control points, so equal indices
      // belong together.
      if (!RealOf(row->GetMember(j + 1), weight)) return 0;
      if (weights) weights[i + j * nU] = weight;
    }
  }
  return 1;
}
