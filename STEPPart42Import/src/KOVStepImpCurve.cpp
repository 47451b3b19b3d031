// KOVStepImpCurve: what every curve element shares: relimitation, id override, curve-style properties.
#include "KOVStepImpCurve.h"

#include <utility>

#include "KOVStepError.h"
#include "KOVStepImpCurveStyle.h"
#include "KOVTrace.h"

// Holds what curve elements have in common: an optional restriction to part of the curve, an
// optional replacement id, and the line style lookup. The setters record either a parameter range
// or two end points, and _kind tells which one is in force. The Base getters answer only for the
// matching kind, so derived curves can use them when relimited and compute their own answer
// otherwise.
KOVStepImpCurve::KOVStepImpCurve(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}
KOVStepImpCurve::KOVStepImpCurve() = default;

HRESULT KOVStepImpCurve::BaseEndPoints(double start[3], double end[3]) const {
  // Only a relimitation by points (kind 2) can answer; parameters are not converted into points
  // here.
  if (_kind != 2) return E_NOINTERFACE;
  for (int k = 0; k < 3; ++k) {
    start[k] = _start[k];
    end[k] = _end[k];
  }
  return S_OK;
}

HRESULT KOVStepImpCurve::BaseParamExtents(double* first, double* second) const {
  if (_kind != 1) return E_NOINTERFACE;
  *first = _first;
  *second = _second;
  return S_OK;
}

HRESULT KOVStepImpCurve::GetEndPoints(double start[3], double end[3]) { return BaseEndPoints(start, end); }
HRESULT KOVStepImpCurve::GetParamExtents(double* first, double* second) { return BaseParamExtents(first, second); }
HRESULT KOVStepImpCurve::GetCurveParametrization() { return E_NOINTERFACE; }

HRESULT KOVStepImpCurve::GetCurveType(KOVIID* id) {
  if (!id) return E_POINTER;
  *id = OwnInterface();
  return S_OK;
}

HRESULT KOVStepImpCurve::GetId(int& id) {
  // A negative override means that none was set, so 0 is a usable id.
  if (_idOverride >= 0) {
    id = _idOverride;
    return S_OK;
  }
  return KOVStepImpElement::GetId(id);
}

HRESULT KOVStepImpCurve::GetElemTypeValue(int& type) {
  double width = 0.13;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}

HRESULT KOVStepImpCurve::GetElemWidthValue(double& width) {
  int type = 1;
  KOVStepImpCurveStyle::Get(GetColourLookup(), type, width);
  return S_OK;
}

void KOVStepImpCurve::SetParameterRelimitation(double a, double b, int sense) {
  // A sense of -1 exchanges the bounds so that the stored range rises: a = 5, b = 2 become 2 to 5.
  // With sense 1 the same pair is refused.
  const double low = sense == -1 ? b : a;
  const double high = sense == -1 ? a : b;
  // Written as a negated comparison so that NaN bounds are refused along with equal ones. It must
  // stay ahead of the assignments, which would otherwise alter the element before the throw.
  if (!(low < high)) {
    GetStepTrace()->TraPut(8, "<E> KOVStepImpCurve::SetParameterRelimitation: bad parameter values\n");
    KOVStepError("bad parameter values").Throw(__FILE__, __LINE__);
  }
  _kind = 1;
  _first = low;
  _second = high;
}

void KOVStepImpCurve::SetPointRelimitation(const double p1[3], const double p2[3]) {
  // The latest relimitation wins: an earlier parameter range stays stored but is no longer
  // answered.
  _kind = 2;
  for (int k = 0; k < 3; ++k) {
    _start[k] = p1[k];
    _end[k] = p2[k];
  }
}

void KOVStepImpCurve::SetPointRelimitation(double p1[3], double p2[3], int sense) {
  if (sense == -1)
    for (int k = 0; k < 3; ++k) std::swap(p1[k], p2[k]);
  SetPointRelimitation(static_cast<const double*>(p1), static_cast<const double*>(p2));
}
