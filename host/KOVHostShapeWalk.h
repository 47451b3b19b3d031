// KOVHostShapeWalk: what the stand-in host reads from the elements of a boundary representation.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "KOVTypes.h"

class KOVBaseUnknown;
class KOVIExchangeBoundaryRepresentation;

class KOVHostShapeWalk {
 public:
  // One element as the host received it. kind names its geometric interface ("point", "axis_system",
  // "line", "circle", "ellipse", "hyperbola", "parabola", "plane", "cylinder", "cone", "sphere", "torus",
  // "bspline_curve", "polyline", "composite_curve", "segment", "bspline_surface", "extrusion", "revolution",
  // "offset_surface", "mesh_surface", "curve_bounded_surface", and "boundary" for the loops of a curve-bounded
  // surface) or is "element" when it answers none of them.
  struct Element {
    std::string kind;
    int id = 0;
    std::string name;
    std::string type;
    double angleFactor = 1.0;
    double lengthFactor = 1.0;
    HRESULT result = S_OK;                                // of the kind's main data getter
    std::map<std::string, std::vector<double>> data;      // values by getter output name
    std::map<std::string, HRESULT> answers;               // results of the further getters
    std::map<std::string, std::string> text;              // named texts (the knot form of a B-spline)
    // Elements the element hands over (segments, parent and profile curves, basis surfaces), each with its role.
    std::string role;
    std::vector<Element> children;
  };

  static std::vector<Element> Walk(KOVIExchangeBoundaryRepresentation* representation);
  // depth counts the elements above this one that handed it over; children are not read beyond a few levels,
  // so that a file whose curves contain themselves cannot make the walk endless.
  static Element Describe(KOVBaseUnknown* element, int depth = 0);
  // Counts by kind, for the summary.
  static std::map<std::string, int> Count(const std::vector<Element>& elements);
};
