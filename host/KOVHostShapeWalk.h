// KOVHostShapeWalk: what the stand-in host reads from the elements of a boundary representation.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "KOVTypes.h"

class KOVBaseUnknown;
class KOVIExchangeBoundaryRepresentation;

class KOVHostShapeWalk {
 public:
  // One user-defined attribute as an object hands it over; a value with its unit and a unit name only when the
  // object's lists held them.
  struct Attribute {
    std::string name;
    std::string value;
    std::string type;
    std::optional<std::string> valueWithUnit;
    std::optional<std::string> unit;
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
    std::vector<Attribute> attributes;                    // its user properties, when it answered S_OK
  };

  static std::vector<Element> Walk(KOVIExchangeBoundaryRepresentation* representation);
  static Element Describe(KOVBaseUnknown* element);
  // The user properties of an object (a product or an element): the answer, and the attributes of an S_OK one.
  static HRESULT ReadAttributes(KOVBaseUnknown* object, std::vector<Attribute>& attributes);
  // Counts by kind, for the summary.
  static std::map<std::string, int> Count(const std::vector<Element>& elements);
  static size_t CountAttributes(const std::vector<Element>& elements);
};
