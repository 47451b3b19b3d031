// PMI validation-property records and their comparison.
#include "KOVDXAnnotationSetVP.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "KOVDXGvp.h"
#include "KOVReport.h"

namespace {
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
  if (ends(".x") || ends(".y") || ends(".z")) return std::fabs(computed - read) <= absolute;
  double scale = std::max(std::fabs(computed), std::fabs(read));
  return scale == 0.0 || std::fabs(computed - read) * 100.0 / scale <= relative;
}
}  // namespace

KOVDXAnnotationSetVP* KOVDXAnnotationSetVP::CreateInstance() {
  if (!Current()) Current() = std::make_unique<KOVDXAnnotationSetVP>();
  return Current().get();
}

KOVDXAnnotationSetVP* KOVDXAnnotationSetVP::GetCurrentInstance() { return Current().get(); }

void KOVDXAnnotationSetVP::DeleteCurrentInstance() { Current().reset(); }

HRESULT KOVDXAnnotationSetVP::CreateNewPVNVP(int id, const KOVUnicodeString& name, const KOVUnicodeString& secondName,
                                             int kind) {
  Record& r = _records[id];
  r.id = id;
  r.name = name.str();
  r.secondName = secondName.str();
  r.kind = kind;
  return S_OK;
}

HRESULT KOVDXAnnotationSetVP::AddComputedValue(int id, const std::string& what, double value) {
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

int KOVDXAnnotationSetVP::CompareAllPVNVP(KOVReport* report) const {
  double relative, absolute;
  KOVDXGvp::GetTolerances(relative, absolute);
  bool all = true;
  for (const auto& [id, r] : _records) {
    if (r.read.empty()) continue;
    bool ok = true;
    std::string detail;
    for (const auto& [what, value] : r.read) {
      auto c = r.computed.find(what);
      if (c == r.computed.end() || !Agrees(what, c->second, value, relative, absolute)) {
        ok = false;
        detail += " " + what;
      }
    }
    all = all && ok;
    if (report) {
      char head[64];
      std::snprintf(head, sizeof head, "PVN %s : #%d ", ok ? "OK" : "KO", id);
      report->PutCharMsg(head + r.name + (ok ? "" : " :" + detail));
    }
  }
  if (report) report->UpdatePropertiesStatus("PVN", all ? 1 : 0);
  return all ? 1 : 0;
}

const KOVDXAnnotationSetVP::Record* KOVDXAnnotationSetVP::GetRecord(int id) const {
  auto it = _records.find(id);
  return it == _records.end() ? nullptr : &it->second;
}
