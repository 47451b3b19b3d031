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
  // "line", "circle", "ellipse", "hyperbola", "parabola", "plane", "cylinder", "cone", "sphere", "torus")
  // or is "element" when it answers none of them.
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
  };

  static std::vector<Element> Walk(KOVIExchangeBoundaryRepresentation* representation);
  static Element Describe(KOVBaseUnknown* element);
  // Counts by kind, for the summary.
  static std::map<std::string, int> Count(const std::vector<Element>& elements);
};
