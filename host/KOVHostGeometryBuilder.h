// KOVHostGeometryBuilder: the modeller's curves and surfaces, built from the geometric exchange interfaces of elements.
#pragma once
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt.hxx>
#include <string>

class KOVBaseUnknown;

class KOVHostGeometryBuilder {
 public:
  // A curve as the element presents it: the unbounded basis and its relimitation, if any.
  struct Curve {
    std::string kind;
    Handle(Geom_Curve) basis;
    bool hasExtents = false;  // relimited by parameters, given in the basis' own parameters
    double first = 0, second = 0;
    bool hasEnds = false;  // relimited by points, in the curve's own direction
    gp_Pnt start, end;
  };
  struct Surface {
    std::string kind;
    Handle(Geom_Surface) basis;
    bool relimited = false;  // by a rectangle of the basis' own parameters
    double uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  };

  // A null basis and the reason when the element answers no curve (surface) the host builds or its data is refused.
  static Curve BuildCurve(KOVBaseUnknown* element, std::string& reason);
  static Surface BuildSurface(KOVBaseUnknown* element, std::string& reason);
  // The curve bounded by its relimitation, or its basis when it has none.
  static Handle(Geom_Curve) Bounded(const Curve& curve);
  static Handle(Geom_Surface) Bounded(const Surface& surface);
};
