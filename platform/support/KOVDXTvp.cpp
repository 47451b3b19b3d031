// Tessellated validation records and their comparison.
#include "KOVDXTvp.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "KOVDXGvp.h"
#include "KOVMathPoint.h"
#include "KOVReport.h"

namespace {
// Stores tessellated records in which a negative number or a false flag means the value is not
// given, and checks a computed record against a read one. Compare borrows the tolerances of
// KOVDXGvp, gathers the names of the values that fail, then passes the outcome to the report if
// there is one. One last record is shared by the process under a mutex; Compare does not consult
// it, both its records coming from the caller.
struct Statics {
  std::mutex mutex;
  KOVDXTvp last;
};
Statics& S() {
  static auto* s = new Statics;  // never destroyed: read from static destructors too
  return *s;
}
double Distance(const double a[3], const double b[3]) { return KOVMathPoint(a).DistanceTo(KOVMathPoint(b)); }
}  // namespace

KOVDXTvp::KOVDXTvp(int facets, int segments, const double* centroid, const double* wireCentroid, double area,
                   double length, const double* box)
    : _facets(facets), _segments(segments), _area(area), _length(length) {
  // The setters turn null pointers into cleared flags. The box gets flag 1, so its pointer alone
  // decides.
  SetCentroid(centroid);
  SetWireCentroid(wireCentroid);
  SetBBox(box, 1);
}

HRESULT KOVDXTvp::GetCentroid(double c[3]) const {
  if (!_hasCentroid) return E_FAIL;
  std::copy(_centroid, _centroid + 3, c);
  return S_OK;
}

HRESULT KOVDXTvp::GetWireCentroid(double c[3]) const {
  if (!_hasWireCentroid) return E_FAIL;
  std::copy(_wireCentroid, _wireCentroid + 3, c);
  return S_OK;
}

HRESULT KOVDXTvp::GetBBox(double box[6]) const {
  if (!_hasBox) return E_FAIL;
  std::copy(_box, _box + 6, box);
  return S_OK;
}

void KOVDXTvp::SetCentroid(const double* c) {
  // Null clears only the flag and leaves the old coordinates in place, so readers must test the
  // flag first.
  _hasCentroid = c != nullptr;
  if (c) std::copy(c, c + 3, _centroid);
}

void KOVDXTvp::SetWireCentroid(const double* c) {
  _hasWireCentroid = c != nullptr;
  if (c) std::copy(c, c + 3, _wireCentroid);
}

void KOVDXTvp::SetBBox(const double* box, int flag) {
  // Any flag other than 1 clears the box, even when box is not null.
  _hasBox = box != nullptr && flag == 1;
  if (_hasBox) std::copy(box, box + 6, _box);
}

// A count or measure of 0 is a given value, so a record with 0 facets is not empty.
bool KOVDXTvp::IsEmpty() const {
  return _facets < 0 && _segments < 0 && _area < 0 && _length < 0 && !_hasCentroid && !_hasWireCentroid && !_hasBox;
}

// Returns a copy made under the lock, which a later Set call cannot change.
KOVDXTvp KOVDXTvp::GetLastTessellatedProperties() {
  std::lock_guard lock(S().mutex);
  return S().last;
}

void KOVDXTvp::SetLastTessellatedProperties(const KOVDXTvp& tvp) {
  std::lock_guard lock(S().mutex);
  S().last = tvp;
}

// The read record decides what is checked: a value it lacks is skipped, while one it has and
// computed lacks is a failure. An empty read record therefore agrees with anything. Boxes are
// reported but not compared.
int KOVDXTvp::Compare(const KOVDXTvp& computed, const KOVDXTvp& read, const KOVUnicodeString& name) {
  double relative, absolute;
  KOVDXGvp::GetTolerances(relative, absolute);
  bool ok = true;
  std::string detail;
  auto fail = [&](const std::string& what) {
    ok = false;
    detail += " " + what;
  };
  // A missing computed count is negative and can never equal a given one, so it fails without a
  // separate test.
  if (read._facets >= 0 && computed._facets != read._facets) fail("facets");
  if (read._segments >= 0 && computed._segments != read._segments) fail("segments");
  auto measure = [&](double c, double r, const char* what) {
    if (r < 0) return;
    // With a relative tolerance of 1, 99.5 against 100 differs by 0.5 percent and passes; 98
    // against 100 differs by 2 and fails. Two zeros skip the division.
    double scale = std::max(std::fabs(c), std::fabs(r));
    // scale is NaN when c is: that must fail, not pass as a zero scale would.
    if (c < 0 || (scale != 0 && !(std::fabs(c - r) * 100.0 / scale <= relative))) fail(what);
  };
  measure(computed._area, read._area, "area");
  measure(computed._length, read._length, "length");
  auto point = [&](bool hasC, const double* c, bool hasR, const double* r, const char* what) {
    if (!hasR) return;
    // hasC is tested first because an absent centroid may still hold zeros, which would match a
    // read centroid at the origin.
    if (!hasC || !(Distance(c, r) <= absolute)) fail(what);
  };
  point(computed._hasCentroid, computed._centroid, read._hasCentroid, read._centroid, "centroid");
  point(computed._hasWireCentroid, computed._wireCentroid, read._hasWireCentroid, read._wireCentroid, "wire centroid");
  // Without a report the return value is the only outcome.
  if (KOVReport* report = StaticReport()) {
    report->PutCharMsg(std::string(ok ? "TVP OK : " : "TVP KO : ") + name.str() + (ok ? "" : " :" + detail));
    report->UpdatePropertiesStatus("TVP", ok ? 1 : 0);
    // Copies only the given values, since the KOVDXGvp setters would mark a -1 as a real measure.
    auto measures = [](const KOVDXTvp& t) {
      KOVDXGvp g;
      if (t._area >= 0) g.SetArea(t._area);
      if (t._length >= 0) g.SetLength(t._length);
      if (t._hasCentroid) g.SetCentroid(t._centroid);
      if (t._hasWireCentroid) g.SetWireCentroid(t._wireCentroid);
      if (t._hasBox) g.SetBoundingBox(t._box);
      return g;
    };
    KOVReport::PropertyCheck check;
    check.kind = "tessellated";
    check.owner = name.str();
    check.hasComputed = check.hasFile = true;
    check.computed = measures(computed);
    check.file = measures(read);
    check.agreement = ok ? 1 : 0;
    // Computed comes before read in each pair, facets before segments; a negative figure is a
    // missing count.
    check.figures = {1.0 * computed._facets, 1.0 * read._facets, 1.0 * computed._segments, 1.0 * read._segments};
    report->AddPropertyCheck(std::move(check));
  }
  return ok ? 1 : 0;
}

// Forgets the last record only; the tolerances belong to KOVDXGvp and have their own reset.
void KOVDXTvp::ResetStatics() {
  std::lock_guard lock(S().mutex);
  S().last = KOVDXTvp();
}
