// KOVHostShapeWalk: what the stand-in host reads from the elements of a boundary representation.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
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
  // One user-defined attribute as an object hands it over; a value with its unit and a unit name only when the
  // object's lists held them.
  struct Attribute {
    std::string name;
    std::string value;
    std::string type;
    std::optional<std::string> valueWithUnit;
    std::optional<std::string> unit;
  };

  struct Shell;
  struct Face;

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
    Presentation presentation;
    std::map<std::string, std::string> text;              // named texts (the knot form of a B-spline)
    // Elements the element hands over (segments, parent and profile curves, basis surfaces), each with its role.
    std::string role;
    std::vector<Element> children;
    std::vector<Shell> shells;                            // of a volume, or the shell itself for kind "shell"
    std::vector<Face> faces;                              // the face itself for kind "face"
    int edge = 0;                                         // the edge's id for kind "edge"
    std::vector<Attribute> attributes;                    // its user properties, when it answered S_OK
  };

  // The topology of a boundary representation; edges and vertices are shared, so they are kept once, by id,
  // and referred to by id (0: none came back).
  struct Vertex {
    int id = 0;
    HRESULT result = S_OK;  // of GetPoint
    std::vector<double> point;
    std::vector<Attribute> attributes;  // its user properties, read once
  };
  struct Edge {
    int id = 0;
    HRESULT result = S_OK;  // E_FAIL when the curve or a vertex did not come back
    int reversed = 0;
    std::shared_ptr<Element> curve;
    int start = 0;
    int end = 0;
    std::vector<Attribute> attributes;  // its user properties, read once
  };
  struct EdgeUse {
    int edge = 0;
    int orientation = 0;
    HRESULT result = S_OK;  // E_FAIL when the use gave no edge
  };
  struct Loop {
    int id = 0;
    short outer = 0;
    HRESULT result = S_OK;  // E_FAIL when the loop gave no edge use
    std::vector<EdgeUse> uses;
  };
  struct Face {
    int id = 0;
    int orientation = 1;  // in its shell
    HRESULT result = S_OK;  // E_FAIL when the face gave no loop or no surface
    int paramReversed = 0;
    std::shared_ptr<Element> surface;
    std::vector<Loop> loops;
    Presentation presentation;
    std::vector<Attribute> attributes;  // its user properties, read once
  };
  struct Shell {
    int id = 0;
    bool closed = false;
    int orientation = -1;  // 1 or 0 for an oriented shell, -1 otherwise
    std::vector<Face> faces;
    std::vector<Attribute> attributes;  // its user properties, read once
  };
  struct Deferred;
  struct Topology {
    std::map<int, Edge> edges;
    std::map<int, Vertex> vertices;
    // Set by a walk that writes what it reads: the edges reached through loops are then read only when taken
    // (TakeEdges), so that none need be kept; those handed over as elements are read at once, as ever.
    std::shared_ptr<Deferred> deferred;
  };
  // Distinct solids, shells, faces, edges and vertices of a representation's elements.
  struct TopologyCounts {
    size_t solids = 0, shells = 0, faces = 0, edges = 0, vertices = 0;
  };

  static std::vector<Element> Walk(KOVIExchangeBoundaryRepresentation* representation);
  // The same, with the shared edges and vertices of the topology reached kept in topology.
  static std::vector<Element> Walk(KOVIExchangeBoundaryRepresentation* representation, Topology& topology);
  // The same, handing each element to take as soon as it is read, so that it need not be kept.
  static void Walk(KOVIExchangeBoundaryRepresentation* representation, Topology& topology,
                   const std::function<void(Element&&)>& take);
  // With topology.deferred set: whether edges wait to be taken, and hands every edge over in id order, those
  // waiting read now (with the vertices they reach added to topology.vertices); topology.edges is left empty.
  static std::shared_ptr<Deferred> DeferEdges();
  static bool HasEdges(const Topology& topology);
  static void TakeEdges(Topology& topology, const std::function<void(Edge&&)>& take);
  // Reads the topology below a volume, shell, face, loop, edge use, edge or vertex into out and topology.
  static void DescribeTopology(KOVBaseUnknown* element, Element& out, Topology& topology);
  static TopologyCounts CountTopology(const std::vector<Element>& elements, const Topology& topology);
  // The presentation of any exchanged object; point: whether its type value is a marker type.
  static Presentation ReadPresentation(KOVBaseUnknown* object, bool point);
  // depth counts the elements above this one that handed it over; children are not read beyond a few levels,
  // so that a file whose curves contain themselves cannot make the walk endless.
  static Element Describe(KOVBaseUnknown* element, int depth = 0);
  // The user properties of an object (a product or an element): the answer, and the attributes of an S_OK one.
  static HRESULT ReadAttributes(KOVBaseUnknown* object, std::vector<Attribute>& attributes);
  // Counts by kind, for the summary.
  static std::map<std::string, int> Count(const std::vector<Element>& elements);
  // User-defined attributes of the elements and of the topology reached below them.
  static size_t CountAttributes(const std::vector<Element>& elements, const Topology& topology);
};
