// Plane construction from points and the relative position of two planes.
#include "KOVMathPlane.h"

#include <algorithm>
#include <cmath>

namespace {
// Angular tolerance (sine) for collinear points and parallel planes.
constexpr double kAngleTolerance = 1e-10;
// Distance tolerance relative to the size of the data.
constexpr double kRelativeDistance = 1e-10;
}  // namespace

KOVMathPlane::KOVMathPlane() = default;

KOVMathPlane::KOVMathPlane(const KOVMathPoint& origin, const KOVMathVector& first, const KOVMathVector& second)
    : _origin(origin), _first(first), _second(second) {}

HRESULT KOVMathPlane::Set(const KOVMathPoint& p0, const KOVMathPoint& p1, const KOVMathPoint& p2) {
  KOVMathVector u = p1 - p0;
  KOVMathVector w = p2 - p0;
  double lu = u.Norm(), lw = w.Norm();
  if (!(lu > 0.0) || !(lw > 0.0) || !std::isfinite(lu) || !std::isfinite(lw)) return E_FAIL;
  KOVMathVector n = u.Cross(w);
  if (!(n.Norm() > kAngleTolerance * lu * lw)) return E_FAIL;
  u.Normalize();
  n.Normalize();
  _origin = p0;
  _first = u;
  _second = n.Cross(u);
  return S_OK;
}

KOVMathVector KOVMathPlane::GetNormal() const {
  KOVMathVector n = _first.Cross(_second);
  if (!n.Normalize()) return {};
  return n;
}

int KOVMathPlane::Intersect(const KOVMathPlane& other) const {
  KOVMathVector n1 = GetNormal(), n2 = other.GetNormal();
  if (n1.Norm() == 0.0 || n2.Norm() == 0.0) return 0;  // a degenerate plane meets nothing in a known way
  if (n1.Cross(n2).Norm() > kAngleTolerance) return 1;
  KOVMathVector d = other._origin - _origin;
  double scale = std::max({1.0, _origin.AsVector().Norm(), other._origin.AsVector().Norm()});
  return std::fabs(n1.Dot(d)) <= kRelativeDistance * scale ? 2 : 0;
}
