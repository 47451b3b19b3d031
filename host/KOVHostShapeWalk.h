// KOVHostShapeWalk: what the stand-in host reads from the elements of a boundary representation.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "KOVTypes.h"

class KOVBaseUnknown;
class KOVIExchangeBoundaryRepresentation;

class KOVHostShapeWalk {
 public:
  // What an element, a face or any other exchanged object answers of its presentation, each only where it
  // answers it: the colour (not the mark of a transparency without colour), the transparency, the line type and
  // width of wireframe-like objects or the marker type of a point, the layer (10000 is none), whether it is
  // shown, the names of its groups.
  struct Presentation {
    std::optional<std::array<double, 3>> colour;
    std::optional<double> transparency;
    std::optional<int> lineType;
    std::optional<double> lineWidth;
    std::optional<int> pointType;
    std::optional<int> layer;
    bool shown = true;
    std::vector<std::string> groups;
  };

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
    Presentation presentation;
  };

  static std::vector<Element> Walk(KOVIExchangeBoundaryRepresentation* representation);
  static Element Describe(KOVBaseUnknown* element);
  // The presentation of any exchanged object; point: whether its type value is a marker type.
  static Presentation ReadPresentation(KOVBaseUnknown* object, bool point);
  // Counts by kind, for the summary.
  static std::map<std::string, int> Count(const std::vector<Element>& elements);
};
