// Report lines formatted with std::string, so no line is ever cut.
#include "KOVReport.h"

#include <cstdio>

#include "KOVDXGvp.h"

namespace {
// Records a conversion as text lines and, for property comparisons, also as PropertyCheck records,
// all behind the report's mutex. A geometric comparison is built in steps: the
// PutMsgGeometricProperties overloads fill _pending, then the PutMsgCheckProperties with twelve
// values completes it and moves it to _checks. The children and occurrence checks store a whole
// record in one call and leave _pending alone. Methods that store both a record and a line close
// their locked block before calling Put, because Put locks the same non-recursive mutex and would
// deadlock inside it.
template <class... A>
std::string Format(const char* format, A... args) {
  // The first pass only measures: snprintf answers the length without the terminator, so "(1, 2,
  // 3)" gives 9.
  int size = std::snprintf(nullptr, 0, format, args...);
  if (size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  // The size plus one lets snprintf write its terminator, which falls on the string's own closing
  // null.
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

// Ten significant digits without trailing zeros: 1, 2.5 and 0 give "(1, 2.5, 0)".
std::string Point(const double* p) { return p ? Format("(%.10g, %.10g, %.10g)", p[0], p[1], p[2]) : std::string("none"); }

std::string Box(const double* b) {
  return b ? Format("[(%.10g, %.10g, %.10g) (%.10g, %.10g, %.10g)]", b[0], b[1], b[2], b[3], b[4], b[5]) : std::string("none");
}

// Only the values the record holds: a value the file does not give is not shown as a zero.
std::string GvpText(const KOVDXGvp& g) {
  double c[3], sc[3], wc[3], box[6];
  g.GetCentroid(c);
  g.GetShellCentroid(sc);
  g.GetWireCentroid(wc);
  std::string text;
  // The space goes in only between parts, so a volume of 8 and an area of 24 read "volume 8 area
  // 24".
  auto add = [&](bool has, const std::string& part) {
    if (has) text += (text.empty() ? "" : " ") + part;
  };
  // Each part is formatted before add tests its flag, so the getters run for absent values too and
  // the text is then dropped.
  add(g.HasVolume(), Format("volume %.10g", g.GetVolume()));
  add(g.HasArea(), Format("area %.10g", g.GetArea()));
  add(g.HasShellArea(), Format("shell area %.10g", g.GetShellArea()));
  add(g.HasLength(), Format("length %.10g", g.GetLength()));
  add(g.HasCentroid(), "centroid " + Point(c));
  add(g.HasShellCentroid(), "shell centroid " + Point(sc));
  add(g.HasWireCentroid(), "wire centroid " + Point(wc));
  if (g.GetBoundingBox(box)) add(true, "box " + Box(box));
  return text.empty() ? std::string("none") : text;
}

std::mutex& ActiveMutex() {
  static std::mutex m;
  return m;
}
// Read and written under ActiveMutex.
bool g_active = true;
}  // namespace

// Lines stand in the order in which callers get the lock. A record and its line are stored under
// separate locks, so with several threads the two lists may be ordered differently.
void KOVReport::Put(const char* call, std::string text) {
  std::lock_guard lock(_mutex);
  _lines.push_back({call, std::move(text)});
}

void KOVReport::PutReport(const KOVUnicodeString& name, int code, int count) {
  Put("PutReport", name.str() + Format(" : code %d : count %d", code, count));
}

void KOVReport::PutCharMsg(const KOVUnicodeString& text) { Put("PutCharMsg", text.str()); }

// The computed side must come first: it starts a new record and discards whatever was pending,
// including a file side already written.
void KOVReport::PutMsgGeometricProperties(int computed, const KOVDXGvp& gvp) {
  {
    std::lock_guard lock(_mutex);
    if (computed) {
      _pending = PropertyCheck();
      _pending.kind = "part";
      _pending.hasComputed = true;
      _pending.computed = gvp;
    } else {
      // Only adds to the pending record, so the kind and owner set by the computed side stay.
      _pending.hasFile = true;
      _pending.file = gvp;
    }
  }
  Put("PutMsgGeometricProperties", std::string(computed ? "GVP computed : " : "GVP read : ") + GvpText(gvp));
}

// Starts a new pending record as the computed side of a part does, but with an owner. The
// formation number and the box go into the text line alone.
void KOVReport::PutMsgGeometricProperties(const KOVUnicodeString& name, const KOVDXGvp& gvp, int formationNumber,
                                          const double* box) {
  {
    std::lock_guard lock(_mutex);
    _pending = PropertyCheck();
    _pending.kind = "product";
    _pending.owner = name.str();
    _pending.hasComputed = true;
    _pending.computed = gvp;
  }
  Put("PutMsgGeometricProperties",
      "GVP of " + name.str() + Format(" (#%d) : ", formationNumber) + GvpText(gvp) + " computed box " + Box(box));
}

void KOVReport::PutMsgCheckProperties(int agreement, const KOVUnicodeString& name, int pendingInstances,
                                      int avpChildCount, const double computed[3], const double file[3]) {
  {
    std::lock_guard lock(_mutex);
    PropertyCheck check;
    check.kind = "children";
    check.owner = name.str();
    check.hasComputed = check.hasFile = true;
    check.computed.SetCentroid(computed);
    check.file.SetCentroid(file);
    // Any non-zero agreement is stored as 1.
    check.agreement = agreement ? 1 : 0;
    check.counted = pendingInstances;
    check.declared = avpChildCount;
    _checks.push_back(std::move(check));
  }
  Put("PutMsgCheckProperties", std::string(agreement ? "AVP OK : " : "AVP KO : ") + name.str() +
                                   Format(" : children %d / %d : centroid ", pendingInstances, avpChildCount) +
                                   Point(computed) + " file " + Point(file));
}

void KOVReport::PutMsgCheckProperties(int agreement, double v1, double v2, double v3, double v4, double v5, double v6,
                                      double v7, double v8, double v9, double v10, double v11, double v12) {
  {
    std::lock_guard lock(_mutex);
    // Takes the pending sides and resets them explicitly, since a moved-from record has
    // unspecified contents and the next comparison must start empty.
    PropertyCheck check = std::move(_pending);
    _pending = PropertyCheck();
    // The kind is empty when no computed side was written; the record is then filed as a part with
    // hasComputed false.
    if (check.kind.empty()) check.kind = "part";
    check.agreement = agreement ? 1 : 0;
    check.figures = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12};
    _checks.push_back(std::move(check));
  }
  // The line shows six significant digits, so 1234567.8 reads 1.23457e+06, while figures keeps the
  // full doubles.
  Put("PutMsgCheckProperties", std::string(agreement ? "GVP OK : " : "GVP KO : ") +
                                   Format("%g %g %g %g %g %g %g %g %g %g %g %g", v1, v2, v3, v4, v5, v6, v7, v8, v9,
                                          v10, v11, v12));
}

// Stores the error as the single entry of figures, so a reader of the records must look at kind
// before indexing them.
void KOVReport::PutMsgCheckProperties(int agreement, double error, const KOVUnicodeString& label,
                                      const double computed[3], const double file[3]) {
  {
    std::lock_guard lock(_mutex);
    PropertyCheck check;
    check.kind = "occurrence";
    check.owner = label.str();
    check.hasComputed = check.hasFile = true;
    check.computed.SetCentroid(computed);
    check.file.SetCentroid(file);
    check.agreement = agreement ? 1 : 0;
    check.figures = {error};
    _checks.push_back(std::move(check));
  }
  Put("PutMsgCheckProperties", std::string(agreement ? "OCC OK : " : "OCC KO : ") + label.str() +
                                   Format(" : error %g : computed ", error) + Point(computed) + " file " +
                                   Point(file));
}

void KOVReport::UpdatePropertiesStatus(const KOVUnicodeString& key, int ok) {
  std::lock_guard lock(_mutex);
  // emplace changes nothing when the key exists. Results 1, 0, 1 for one key therefore insert 1,
  // lower it to 0 and leave it at 0.
  auto [it, inserted] = _status.emplace(key.str(), ok ? 1 : 0);
  if (!inserted && !ok) it->second = 0;
}

void KOVReport::PutMsgPropertiesStatus() {
  std::string text = "Properties status :";
  {
    std::lock_guard lock(_mutex);
    if (_status.empty()) text += " none checked";
    // The map is sorted, so keys come out in alphabetical byte order, not in the order checked:
    // "Properties status : a KO b OK".
    for (const auto& [key, value] : _status) text += " " + key + (value ? " OK" : " KO");
  }
  Put("PutMsgPropertiesStatus", text);
}

// Writes a line only; the matching record has to be passed to AddPropertyCheck by the caller.
void KOVReport::PutMsgTessellatedProperties(int computed, int facets, int segments, const double* surfaceCentroid,
                                            const double* wireCentroid, double area, double length,
                                            const double* box) {
  Put("PutMsgTessellatedProperties", std::string(computed ? "TVP computed : " : "TVP read : ") +
                                         Format("facets %d segments %d surface centroid ", facets, segments) +
                                         Point(surfaceCentroid) + " wire centroid " + Point(wireCentroid) +
                                         Format(" area %g length %g box ", area, length) + Box(box));
}

void KOVReport::AddPropertyCheck(PropertyCheck check) {
  std::lock_guard lock(_mutex);
  _checks.push_back(std::move(check));
}

// Answers a copy made under the lock, so later calls on the report do not change it.
std::vector<KOVReport::PropertyCheck> KOVReport::GetPropertyChecks() const {
  std::lock_guard lock(_mutex);
  return _checks;
}

std::vector<KOVReport::Line> KOVReport::GetLines() const {
  std::lock_guard lock(_mutex);
  return _lines;
}

// Case-sensitive search within the text of single lines; the call name is not searched. An empty
// fragment matches as soon as there is one line.
bool KOVReport::Contains(const std::string& fragment) const {
  std::lock_guard lock(_mutex);
  for (const auto& line : _lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int KOVReport::GetPropertiesStatus(const KOVUnicodeString& key) const {
  std::lock_guard lock(_mutex);
  auto it = _status.find(key.str());
  return it == _status.end() ? -1 : it->second;
}

// Drops the pending sides as well, so a half-written comparison cannot join the first check after
// the reset.
void KOVReport::Clear() {
  std::lock_guard lock(_mutex);
  _lines.clear();
  _status.clear();
  _checks.clear();
  _pending = PropertyCheck();
}

namespace {
KOVReport& TheReport() {
  static auto* report = new KOVReport;  // never destroyed: written from static destructors too
  return *report;
}
}  // namespace

// The switch governs only what is answered here: a pointer taken earlier stays usable after
// switching off, and the lines are kept.
KOVReport* StaticReport() {
  std::lock_guard lock(ActiveMutex());
  return g_active ? &TheReport() : nullptr;
}

void KOVSetStaticReportActive(bool active) {
  std::lock_guard lock(ActiveMutex());
  g_active = active;
}

// Also switches the report on. The switch's lock is released before Clear takes the report's own,
// so the two are not nested.
void KOVResetStaticReport() {
  KOVSetStaticReportActive(true);
  TheReport().Clear();
}
