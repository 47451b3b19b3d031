// KOVHostGeometryBuilder: reads each kind's exchange data and builds the modeller's curve or surface of it.
//
// The elements give placements partly: a circle gives its reference direction only through its points, a plane
// through its tangents, a cylinder and a torus through their normal at (0, 0); the builder asks for those so that
// the modeller's parametrisation matches the file's, which trimmed parameters and seams rely on.
#include "KOVHostGeometryBuilder.h"

#include <ElCLib.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <Standard_Failure.hxx>
#include <cmath>

#include "KOVIExchangeCircle.h"
#include "KOVIExchangeCone.h"
#include "KOVIExchangeCurve.h"
#include "KOVIExchangeCylinder.h"
#include "KOVIExchangeEllipse.h"
#include "KOVIExchangeHyperbola.h"
#include "KOVIExchangeLine.h"
#include "KOVIExchangeParabola.h"
#include "KOVIExchangePlane.h"
#include "KOVIExchangeSphere.h"
#include "KOVIExchangeSurface.h"
#include "KOVIExchangeTorus.h"

namespace {

gp_Pnt P(const double v[3]) { return gp_Pnt(v[0], v[1], v[2]); }
gp_Vec V(const double v[3]) { return gp_Vec(v[0], v[1], v[2]); }

constexpr double kTiny = 1e-12;

// A right-handed placement with axis z and reference direction x, x made normal to z; an unusable x (none, or
// along z) gives the modeller's own choice.
gp_Ax3 Placement(const gp_Pnt& origin, const gp_Vec& z, const gp_Vec* x) {
  const gp_Dir axis(z);
  if (x) {
    gp_Vec normal = *x - axis.XYZ() * x->Dot(gp_Vec(axis));
    if (normal.Magnitude() > 1e-9) return gp_Ax3(origin, axis, gp_Dir(normal));
  }
  return gp_Ax3(origin, axis);
}

double Parameter(const Handle(Geom_Curve)& curve, const gp_Pnt& point) {
  gp_Pnt projection;
  double u = 0;
  ShapeAnalysis_Curve().Project(curve, point, 1e-7, projection, u, Standard_False);
  return u;
}

}  // namespace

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
      scale = V(b).Magnitude();
      if (scale < kTiny) return reason = "the line has no direction", out;
      out.basis = new Geom_Line(P(a), gp_Dir(V(b)));
    } else if (KOVIExchangeCircle_var circle = handle) {
      out.kind = "circle";
      if (circle->GetCircleData(a, b, &r1) != S_OK) return reason = "the circle gave no data", out;
      if (!(r1 > kTiny)) return reason = "the circle has no radius", out;
      const double angles[1] = {0.0};
      double at0[3] = {0, 0, 0};
      gp_Vec x;
      const bool hasX = circle->GetCircleData(1, angles, at0) == S_OK;
      if (hasX) x = V(at0) - V(a);
      out.basis = new Geom_Circle(Placement(P(a), V(b), hasX ? &x : nullptr).Ax2(), r1);
    } else if (KOVIExchangeEllipse_var ellipse = handle) {
      out.kind = "ellipse";
      if (ellipse->GetEllipseData(a, b, c, &r1, &r2) != S_OK) return reason = "the ellipse gave no data", out;
      if (!(r2 > kTiny) || r1 < r2) return reason = "the ellipse's radii are refused", out;
      const gp_Vec major = V(b);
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
      const gp_Vec focal = V(c);
      if (focal.Magnitude() < kTiny) return reason = "the parabola has no focal distance", out;
      out.basis = new Geom_Parabola(Placement(P(a), V(b), &focal).Ax2(), focal.Magnitude());
    } else {
      return reason = "no curve kind the host builds", out;
    }
  } catch (const Standard_Failure& failure) {
    reason = std::string(failure.DynamicType()->Name()) + ": " + failure.GetMessageString();
    out.basis.Nullify();
    return out;
  }

  if (KOVIExchangeCurve_var curve = handle) {
    double first = 0, second = 0, start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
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
      const bool hasX = surface && surface->GetTangents(1, uv0, x, dv) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_Plane(Placement(P(a), V(b), hasX ? &ref : nullptr));
    } else if (KOVIExchangeCylinder_var cylinder = handle) {
      out.kind = "cylinder";
      if (cylinder->GetCylinderData(a, b, &r1, support) != S_OK) return reason = "the cylinder gave no data", out;
      if (!(r1 > kTiny)) return reason = "the cylinder has no radius", out;
      const bool hasX = surface && surface->GetNormal(1, uv0, x) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_CylindricalSurface(Placement(P(a), V(b), hasX ? &ref : nullptr), r1);
    } else if (KOVIExchangeCone_var cone = handle) {
      out.kind = "cone";
      int flag = 0;
      double start = 0, end = 0;
      if (cone->GetConeData(a, b, &r1, &r2, &flag, &start, &end, support) != S_OK)
        return reason = "the cone gave no data", out;
      if (!(r2 > 0 && r2 < M_PI / 2) || r1 < 0) return reason = "the cone's semi-angle or radius is refused", out;
      const bool hasX = cone->GetConeData(x) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_ConicalSurface(Placement(P(a), V(b), hasX ? &ref : nullptr), r2, r1);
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
      if (!(r2 > kTiny) || r1 < 0) return reason = "the torus's radii are refused", out;
      const bool hasX = surface && surface->GetNormal(1, uv0, x) == S_OK;
      const gp_Vec ref = V(x);
      out.basis = new Geom_ToroidalSurface(Placement(P(a), V(b), hasX ? &ref : nullptr), r1, r2);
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
      out.vMin = uvMin[1] * vScale, out.vMax = uvMax[1] * vScale;
    }
  }
  return out;
}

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
    first = ElCLib::InPeriod(first, curve.basis->FirstParameter(), curve.basis->FirstParameter() + period);
    while (second <= first + 1e-12) second += period;
    while (second > first + period + 1e-12) second -= period;
  }
  if (!(second > first)) return nullptr;
  return new Geom_TrimmedCurve(curve.basis, first, second);
}

Handle(Geom_Surface) KOVHostGeometryBuilder::Bounded(const Surface& surface) {
  if (surface.basis.IsNull() || !surface.relimited) return surface.basis;
  return new Geom_RectangularTrimmedSurface(surface.basis, surface.uMin, surface.uMax, surface.vMin, surface.vMax);
}
