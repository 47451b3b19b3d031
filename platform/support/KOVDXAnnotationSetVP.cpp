// PMI validation-property records and their comparison.
#include "KOVDXAnnotationSetVP.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "KOVDXGvp.h"
#include "KOVReport.h"

namespace {
// Collects validation values of PMI annotations under integer ids, computed and read ones apart,
// and compares the two sets. A record must be created for an id before values can be added to it.
// The typed Add methods break their arguments into named values, leave out unset ones, and store
// the rest in the record's computed or read map. CompareAllPVNVP then pairs the entries by name,
// with the read side deciding what is checked. The current instance is created on demand and lives
// until it is deleted.
std::unique_ptr<KOVDXAnnotationSetVP>& Current() {
  static std::unique_ptr<KOVDXAnnotationSetVP> current;
  return current;
}

// Names ending in "count" are compared exactly, coordinates (".x", ".y", ".z") absolutely, others relatively.
bool Agrees(const std::string& what, double computed, double read, double relative, double absolute) {
  auto ends = [&](const char* suffix) {
    std::string s(suffix);
    return what.size() >= s.size() && what.compare(what.size() - s.size(), s.size(), s) == 0;
  };
  if (ends("count")) return computed == read;
  // Near zero a relative test would reject tiny shifts, so coordinates are held to an absolute
  // distance.
  if (ends(".x") || ends(".y") || ends(".z")) return std::fabs(computed - read) <= absolute;
  // The relative tolerance is a percentage of the larger magnitude: 99 against 100 differs by 1
  // and passes at 1. Two zeros agree without reaching the division.
  double scale = std::max(std::fabs(computed), std::fabs(read));
  return scale == 0.0 || std::fabs(computed - read) * 100.0 / scale <= relative;
}
}  // namespace

// An existing instance is returned with its records, so starting afresh takes a call of
// DeleteCurrentInstance first.
KOVDXAnnotationSetVP* KOVDXAnnotationSetVP::CreateInstance() {
  if (!Current()) Current() = std::make_unique<KOVDXAnnotationSetVP>();
  return Current().get();
}

// Gives null before CreateInstance and after DeleteCurrentInstance.
KOVDXAnnotationSetVP* KOVDXAnnotationSetVP::GetCurrentInstance() { return Current().get(); }

// Pointers to the instance or its records that were handed out earlier dangle after this.
void KOVDXAnnotationSetVP::DeleteCurrentInstance() { Current().reset(); }

HRESULT KOVDXAnnotationSetVP::CreateNewPVNVP(int id, const KOVUnicodeString& name, const KOVUnicodeString& secondName,
                                             int kind) {
  // A repeated id finds its existing record: names and kind are overwritten, while values already
  // collected stay.
  Record& r = _records[id];
  r.id = id;
  r.name = name.str();
  r.secondName = secondName.str();
  r.kind = kind;
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::CreateNewPVNVP(int id, int& handle, const KOVUnicodeString& name,
                                             const KOVUnicodeString& secondName, int kind) {
  CreateNewPVNVP(id, name, secondName, kind);
  // The handle is the record's 1-based position in _records at this moment, so records added later
  // may shift it; the id remains the key for the other calls.
  handle = static_cast<int>(std::distance(_records.begin(), _records.find(id))) + 1;
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::Count(int id, bool computed, const char* what, int value) {
  if (!_records.count(id)) return E_INVALIDARG;
  // A negative count is treated as not supplied. S_FALSE is no failure to FAILED(), so callers
  // carry on with their other values.
  if (value < 0) return S_FALSE;
  return computed ? AddComputedValue(id, what, value) : AddReadValue(id, what, value);
}

HRESULT KOVDXAnnotationSetVP::Measure(int id, bool computed, const char* what, double value) {
  if (!_records.count(id)) return E_INVALIDARG;
  // The negated comparison also catches NaN, which "value < 0.0" would let through; DBL_MAX stands
  // for an unset value.
  if (!(value >= 0.0) || value == DBL_MAX) return S_FALSE;
  return computed ? AddComputedValue(id, what, value) : AddReadValue(id, what, value);
}

HRESULT KOVDXAnnotationSetVP::Centre(int id, bool computed, const char* what, const double* centre) {
  if (!_records.count(id)) return E_INVALIDARG;
  // One unset coordinate drops the whole centre. Negative coordinates are valid, so there is no
  // sign test as in Measure.
  if (!centre || centre[0] == DBL_MAX || centre[1] == DBL_MAX || centre[2] == DBL_MAX) return S_FALSE;
  const char* axes[3] = {".x", ".y", ".z"};
  for (int i = 0; i < 3; ++i) {
    // Agrees recognises these suffixes and then applies the absolute tolerance, so the two must
    // stay in step.
    std::string name = std::string(what) + axes[i];
    if (computed)
      AddComputedValue(id, name, centre[i]);
    else
      AddReadValue(id, name, centre[i]);
  }
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddComputed_Capture_VP(int id, int annotationCount) {
  return Count(id, true, "annotation count", annotationCount);
}

HRESULT KOVDXAnnotationSetVP::AddRead_Capture_VP(int id, int annotationCount, int linkCount, const int*,
                                                 double affectedArea, double affectedCurveLength, bool, bool) {
  // Both sides have to use the same name for a value, letter for letter, because the comparison
  // looks it up by text.
  HRESULT hr = Count(id, false, "annotation count", annotationCount);
  if (FAILED(hr)) return hr;
  Count(id, false, "read link count", linkCount);
  Measure(id, false, "affected area", affectedArea);
  Measure(id, false, "affected curve length", affectedCurveLength);
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddComputed_PVNTess_VP(int id, int facets, int segments, const double* curveCentre,
                                                     double surfaceArea, double curveLength,
                                                     const double* surfaceCentre) {
  HRESULT hr = Count(id, true, "facet count", facets);
  // An unknown id is the only failure Count reports, so this one test also covers the calls below,
  // whose results are ignored.
  if (FAILED(hr)) return hr;
  Count(id, true, "segment count", segments);
  Centre(id, true, "curve centre", curveCentre);
  Measure(id, true, "surface area", surfaceArea);
  Measure(id, true, "curve length", curveLength);
  Centre(id, true, "surface centre", surfaceCentre);
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddComputed_PVNPolyline_VP(int id, const double* curveCentre, double curveLength) {
  HRESULT hr = Centre(id, true, "curve centre", curveCentre);
  // A missing centre gives S_FALSE and passes this test, so the curve length is still stored.
  if (FAILED(hr)) return hr;
  Measure(id, true, "curve length", curveLength);
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddRead_PVNTess_VP(int id, int linkCount, const int*, int facets, int segments,
                                                 const double* curveCentre, double surfaceArea, double curveLength,
                                                 const double* surfaceCentre, double affectedArea,
                                                 double affectedCurveLength) {
  HRESULT hr = Count(id, false, "facet count", facets);
  if (FAILED(hr)) return hr;
  Count(id, false, "read link count", linkCount);
  Count(id, false, "segment count", segments);
  Centre(id, false, "curve centre", curveCentre);
  Measure(id, false, "surface area", surfaceArea);
  Measure(id, false, "curve length", curveLength);
  Centre(id, false, "surface centre", surfaceCentre);
  // Values named "affected ..." or "read ..." are kept in the record but skipped by the
  // comparison.
  Measure(id, false, "affected area", affectedArea);
  Measure(id, false, "affected curve length", affectedCurveLength);
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddRead_PVNPolyline_VP(int id, int linkCount, const int*, const double* curveCentre,
                                                     double curveLength, double affectedArea,
                                                     double affectedCurveLength) {
  HRESULT hr = Centre(id, false, "curve centre", curveCentre);
  if (FAILED(hr)) return hr;
  Count(id, false, "read link count", linkCount);
  Measure(id, false, "curve length", curveLength);
  Measure(id, false, "affected area", affectedArea);
  Measure(id, false, "affected curve length", affectedCurveLength);
  return S_OK;
}

// Product totals are kept outside the records and need no id; a negative one is left out of the
// comparison.
HRESULT KOVDXAnnotationSetVP::AddRead_GlobalPVNGraphic_VP(int annotationCount, int viewCount) {
  _readAnnotations = annotationCount;
  _readViews = viewCount;
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddComputed_GlobalPVNGraphic_VP(int annotationCount, int viewCount) {
  _computedAnnotations = annotationCount;
  _computedViews = viewCount;
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddComputedValue(int id, const std::string& what, double value) {
  // find, unlike operator[], does not create a record for an unknown id. A second value under the
  // same name replaces the first.
  auto it = _records.find(id);
  if (it == _records.end()) return E_INVALIDARG;
  it->second.computed[what] = value;
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddReadValue(int id, const std::string& what, double value) {
  auto it = _records.find(id);
  if (it == _records.end()) return E_INVALIDARG;
  it->second.read[what] = value;
  return S_OK;
}

// Returns 1 when nothing disagrees, which includes the case that nothing was read. Records without
// read values are neither checked nor reported, and a computed value with no read partner goes
// unnoticed.
int KOVDXAnnotationSetVP::CompareAllPVNVP(KOVReport* report) const {
  double relative, absolute;
  KOVDXGvp::GetTolerances(relative, absolute);
  bool all = true;
  for (const auto& [id, r] : _records) {
    if (r.read.empty()) continue;
    bool ok = true;
    std::string detail;
    for (const auto& [what, value] : r.read) {
      if (what.rfind("read ", 0) == 0 || what.rfind("affected ", 0) == 0) continue;  // nothing computed to match
      auto c = r.computed.find(what);
      // A read value without a computed partner counts as a mismatch; testing for it first keeps c
      // from being dereferenced at end().
      if (c == r.computed.end() || !Agrees(what, c->second, value, relative, absolute)) {
        ok = false;
        detail += " " + what;
      }
    }
    all = all && ok;
    if (report) {
      char head[64];
      // Only the fixed words and the id go through the buffer, about 22 characters at most; the
      // name, of any length, is appended as a string.
      std::snprintf(head, sizeof head, "PVN %s : #%d ", ok ? "OK" : "KO", id);
      report->PutCharMsg(head + r.name + (ok ? "" : " :" + detail));
    }
  }
  bool globalOk = true;
  std::string detail;
  // The read total decides whether a pair is compared at all, and the detail text names each total
  // that differs.
  if (_readAnnotations >= 0 && _readAnnotations != _computedAnnotations) globalOk = false, detail += " annotations";
  if (_readViews >= 0 && _readViews != _computedViews) globalOk = false, detail += " views";
  all = all && globalOk;
  if (report && (_readAnnotations >= 0 || _readViews >= 0))
    report->PutCharMsg(std::string(globalOk ? "PVN OK : product" : "PVN KO : product :") + detail);
  // The overall status is sent once, after the records and the product totals have both been
  // counted in.
  if (report) report->UpdatePropertiesStatus("PVN", all ? 1 : 0);
  return all ? 1 : 0;
}

// Gives null for an unknown id; otherwise the pointer refers to the stored record itself and ends
// with the instance.
const KOVDXAnnotationSetVP::Record* KOVDXAnnotationSetVP::GetRecord(int id) const {
  auto it = _records.find(id);
  return it == _records.end() ? nullptr : &it->second;
}
