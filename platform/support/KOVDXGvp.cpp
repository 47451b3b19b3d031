// Validation-property arithmetic and the process-wide records behind a mutex.
#include "KOVDXGvp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <mutex>

#include "KOVMathPoint.h"

namespace {
// Keeps measures, centroids and a box in each object, with a bit mask recording which of them were
// set. The setters raise the bits. operator+= and Equivalent read them, so an unset value is never
// taken for a real 0. The static methods share one Statics record, reached under its mutex, and
// Equivalent takes its tolerances from there. The objects themselves carry no lock.
constexpr double kDefaultRelative = 1.0;
constexpr double kDefaultAbsolute = 1.0;

// The mutex is not recursive: code that holds it must not call another static method that locks. A
// field added here also needs a line in ResetStatics.
struct Statics {
  std::mutex mutex;
  double relative = kDefaultRelative;
  double absolute = kDefaultAbsolute;
  // Holds no set bits until something is stored, which is how GetLastGeometricProperties tells
  // that there is none.
  KOVDXGvp last;
  double lastTolerance = 0.0;
  int lastStatus = -1;
  std::map<std::string, KOVDXGvp> parts;
  std::map<int, std::pair<std::string, double>> maxErrors;
  bool independentSurface = false;
};

// The language makes the first call initialise the static once, even when several threads arrive
// together.
Statics& S() {
  static auto* s = new Statics;  // never destroyed: read from static destructors too
  return *s;
}

double Distance(const double a[3], const double b[3]) { return KOVMathPoint(a).DistanceTo(KOVMathPoint(b)); }

// NaN when either value is NaN, so a measure that is not a number never passes for an agreement.
double RelativePercent(double a, double b) {
  // Dividing by the larger magnitude makes the result the same in either order: 100 and 98 give 2
  // * 100 / 100 = 2 percent. Opposite signs can exceed 100: 10 and -10 give 200. Two zeros would
  // divide by zero, hence the separate case.
  double scale = std::max(std::fabs(a), std::fabs(b));
  return scale == 0.0 ? 0.0 : std::fabs(a - b) * 100.0 / scale;
}

// Weighted mean of two centroids; a weight that is not positive counts as 1 so points still combine.
void Combine(double into[3], double w1, bool has1, const double other[3], double w2, bool has2) {
  if (!has2) return;
  // With nothing on this side the other centroid is taken whole; averaging would pull it towards
  // the zeros of an unset one.
  if (!has1) {
    std::copy(other, other + 3, into);
    return;
  }
  // Coordinates 0 and 8 with weights 3 and 1 give (0 * 3 + 8 * 1) / 4 = 2. With both weights 0
  // they count as 1 and 1, giving the midpoint 4.
  double a = w1 > 0 ? w1 : 1.0, b = w2 > 0 ? w2 : 1.0;
  for (int i = 0; i < 3; ++i) into[i] = (into[i] * a + other[i] * b) / (a + b);
}
}  // namespace

// The box starts inverted, minimum above maximum, so it cannot be mistaken for a real one at the
// origin.
KOVDXGvp::KOVDXGvp() : _box{DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX} {}

// Goes through the setters so that the three bits are raised with the values. centroid must point
// to three doubles.
KOVDXGvp::KOVDXGvp(double volume, double area, const double centroid[3]) : KOVDXGvp() {
  SetVolume(volume);
  SetArea(area);
  SetCentroid(centroid);
}

void KOVDXGvp::GetCentroid(double c[3]) const { std::copy(_centroid, _centroid + 3, c); }
void KOVDXGvp::GetShellCentroid(double c[3]) const { std::copy(_shellCentroid, _shellCentroid + 3, c); }
void KOVDXGvp::GetWireCentroid(double c[3]) const { std::copy(_wireCentroid, _wireCentroid + 3, c); }

bool KOVDXGvp::GetBoundingBox(double box[6]) const {
  std::copy(_box, _box + 6, box);
  return _set & kBox;
}

// Setting 0 still counts as given, because the bit decides and not the value. No method lowers a
// bit; assigning a fresh object does.
void KOVDXGvp::SetVolume(double v) { _volume = v, _set |= kVolume; }
void KOVDXGvp::SetArea(double a) { _area = a, _set |= kArea; }
void KOVDXGvp::SetShellArea(double a) { _shellArea = a, _set |= kShellArea; }
void KOVDXGvp::SetLength(double l) { _length = l, _set |= kLength; }
void KOVDXGvp::SetCentroid(const double c[3]) { std::copy(c, c + 3, _centroid), _set |= kCentroid; }
void KOVDXGvp::SetShellCentroid(const double c[3]) { std::copy(c, c + 3, _shellCentroid), _set |= kShellCentroid; }
void KOVDXGvp::SetWireCentroid(const double c[3]) { std::copy(c, c + 3, _wireCentroid), _set |= kWireCentroid; }
void KOVDXGvp::SetBoundingBox(const double box[6]) { std::copy(box, box + 6, _box), _set |= kBox; }

void KOVDXGvp::AddBoundingBox(const double box[6]) {
  // The first box replaces the inverted limits and raises kBox; later ones widen it.
  if (!(_set & kBox)) return SetBoundingBox(box);
  // Entry i is a minimum and i + 3 its maximum: 0 to 2 joined with 1 to 5 gives 0 to 5.
  for (int i = 0; i < 3; ++i) {
    _box[i] = std::min(_box[i], box[i]);
    _box[i + 3] = std::max(_box[i + 3], box[i + 3]);
  }
}

KOVDXGvp& KOVDXGvp::operator+=(const KOVDXGvp& o) {
  // The centroids must be combined before the measures are summed, as the old measures are the
  // weights. Volumes 1 and 3 with x at 0 and 4 give 12 / 4 = 3; summing first would weigh them 4
  // and 3 and give 12 / 7.
  Combine(_centroid, _volume, HasCentroid(), o._centroid, o._volume, o.HasCentroid());
  Combine(_shellCentroid, _shellArea, HasShellCentroid(), o._shellCentroid, o._shellArea, o.HasShellCentroid());
  Combine(_wireCentroid, _length, HasWireCentroid(), o._wireCentroid, o._length, o.HasWireCentroid());
  _volume += o._volume;
  _area += o._area;
  _shellArea += o._shellArea;
  _length += o._length;
  // Without this test, adding a record that has no box would store its inverted limits here and
  // mark them as set.
  if (o._set & kBox) AddBoundingBox(o._box);
  // A value held by either side now counts as set, so a sum may cover only the operands that had
  // that measure.
  _set |= o._set;
  return *this;
}

// A value missing on either side is skipped, leaving its error at 0 and the verdict unchanged, so
// two records with nothing in common are equivalent. Boxes are not compared.
int KOVDXGvp::Equivalent(const KOVDXGvp& r, double tolerance, KOVDXGvp& difference, double errors[6]) const {
  double relative, absolute;
  // Copies both tolerances under one lock, so a change made meanwhile by another thread cannot
  // split this comparison.
  GetTolerances(relative, absolute);
  if (tolerance > 0.0) absolute = tolerance;
  double e[6] = {0, 0, 0, 0, 0, 0};
  KOVDXGvp d;  // written at the end: difference may be this or r
  bool ok = true;
  auto measure = [&](bool both, double a, double b, void (KOVDXGvp::*set)(double)) {
    if (!both) return 0.0;
    (d.*set)(std::fabs(a - b));
    double percent = RelativePercent(a, b);
    // Written as a negated test so that a NaN percentage counts as a disagreement; percent >
    // relative would let it through.
    if (!(percent <= relative)) ok = false;
    return percent;
  };
  auto point = [&](bool both, const double* a, const double* b) {
    if (!both) return 0.0;
    double distance = Distance(a, b);
    if (!(distance <= absolute)) ok = false;
    return distance;
  };
  e[5] = measure(HasVolume() && r.HasVolume(), _volume, r._volume, &KOVDXGvp::SetVolume);
  double area = measure(HasArea() && r.HasArea(), _area, r._area, &KOVDXGvp::SetArea);
  double shell = measure(HasShellArea() && r.HasShellArea(), _shellArea, r._shellArea, &KOVDXGvp::SetShellArea);
  e[2] = std::max(area, shell);
  e[3] = measure(HasLength() && r.HasLength(), _length, r._length, &KOVDXGvp::SetLength);
  e[0] = point(HasCentroid() && r.HasCentroid(), _centroid, r._centroid);
  e[1] = point(HasWireCentroid() && r.HasWireCentroid(), _wireCentroid, r._wireCentroid);
  e[4] = point(HasShellCentroid() && r.HasShellCentroid(), _shellCentroid, r._shellCentroid);
  std::copy(e, e + 6, errors);
  difference = d;
  return ok ? 1 : 0;
}

// Uses neither record, only the two points and the shared absolute tolerance. error is written
// whatever the verdict.
int KOVDXGvp::Equivalent(const KOVDXGvp&, const double filePoint[3], const double computedPoint[3],
                         double& error) const {
  double relative, absolute;
  GetTolerances(relative, absolute);
  error = Distance(filePoint, computedPoint);
  return error <= absolute ? 1 : 0;
}

// Each tolerance is checked by itself: 0 and 0.5 store the default 1.0 as relative and keep 0.5 as
// absolute.
void KOVDXGvp::SetTolerances(double relativePercent, double absoluteMm) {
  std::lock_guard lock(S().mutex);
  // A tolerance that is not a positive number would make every comparison fail or pass blindly.
  S().relative = relativePercent > 0 && std::isfinite(relativePercent) ? relativePercent : kDefaultRelative;
  S().absolute = absoluteMm > 0 && std::isfinite(absoluteMm) ? absoluteMm : kDefaultAbsolute;
}

void KOVDXGvp::GetTolerances(double& relativePercent, double& absoluteMm) {
  std::lock_guard lock(S().mutex);
  relativePercent = S().relative;
  absoluteMm = S().absolute;
}

// Both outputs are overwritten even when the result is 0.
int KOVDXGvp::GetLastGeometricProperties(KOVDXGvp& gvp, double& tolerance) {
  std::lock_guard lock(S().mutex);
  gvp = S().last;
  tolerance = S().lastTolerance;
  return gvp.IsInitialized() ? 1 : 0;
}

int KOVDXGvp::GetLastGeometricProperties(KOVDXGvp& gvp) {
  // Takes no lock here, because the overload it calls locks the same mutex.
  double tolerance;
  return GetLastGeometricProperties(gvp, tolerance);
}

void KOVDXGvp::SetLastGeometricProperties(const KOVDXGvp& gvp, double tolerance) {
  std::lock_guard lock(S().mutex);
  S().last = gvp;
  S().lastTolerance = tolerance;
}

// Clears the record and its tolerance only; the status, the part table and the largest errors
// stay.
void KOVDXGvp::InitLastGeometricProperties() {
  std::lock_guard lock(S().mutex);
  S().last = KOVDXGvp();
  S().lastTolerance = 0.0;
}

void KOVDXGvp::ComposeLastGeometricProperties(const double box[6]) {
  std::lock_guard lock(S().mutex);
  // A box alone makes the record initialised, so GetLastGeometricProperties then returns 1 even
  // with no measure set.
  S().last.AddBoundingBox(box);
}

int KOVDXGvp::LastPropertiesStatus() {
  std::lock_guard lock(S().mutex);
  return S().lastStatus;
}

void KOVDXGvp::SetLastPropertiesStatus(int status) {
  std::lock_guard lock(S().mutex);
  S().lastStatus = status;
}

// A second call with the same name replaces the earlier record.
void KOVDXGvp::SetPartGVP(const KOVUnicodeString& name, const KOVDXGvp& gvp) {
  std::lock_guard lock(S().mutex);
  S().parts[name.str()] = gvp;
}

int KOVDXGvp::GetPartGVP(const KOVUnicodeString& name, KOVDXGvp& gvp) {
  std::lock_guard lock(S().mutex);
  auto it = S().parts.find(name.str());
  // gvp is left untouched when the name is unknown.
  if (it == S().parts.end()) return -1;
  gvp = it->second;
  return 0;
}

void KOVDXGvp::SetLastMaxError(int code, const KOVUnicodeString& owner, double value) {
  std::lock_guard lock(S().mutex);
  // emplace stores the pair only for a new code. Otherwise a strictly larger value replaces it, so
  // on a tie the first owner stays: 0.2, 0.5, 0.5 keeps the owner of the second call.
  auto [it, inserted] = S().maxErrors.emplace(code, std::make_pair(owner.str(), value));
  if (!inserted && value > it->second.second) it->second = {owner.str(), value};
}

bool KOVDXGvp::GetLastMaxError(int code, std::string& owner, double& value) {
  std::lock_guard lock(S().mutex);
  auto it = S().maxErrors.find(code);
  if (it == S().maxErrors.end()) return false;
  owner = it->second.first;
  value = it->second.second;
  return true;
}

bool KOVDXGvp::GVPforIndependentSurfaceUsed() {
  std::lock_guard lock(S().mutex);
  return S().independentSurface;
}

void KOVDXGvp::SetGVPforIndependentSurfaceUsed(bool used) {
  std::lock_guard lock(S().mutex);
  S().independentSurface = used;
}

// Resets field by field because the mutex makes Statics impossible to assign as a whole. One lock
// covers it all, so other threads see the state before or after, never a mixture.
void KOVDXGvp::ResetStatics() {
  std::lock_guard lock(S().mutex);
  S().relative = kDefaultRelative;
  S().absolute = kDefaultAbsolute;
  S().last = KOVDXGvp();
  S().lastTolerance = 0.0;
  S().lastStatus = -1;
  S().parts.clear();
  S().maxErrors.clear();
  S().independentSurface = false;
}
