// KOVHostTessWalk: what the stand-in host reads from the node tree of a tessellated representation.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "KOVDXTvp.h"
#include "KOVTypes.h"

class KOVIExchangeTessellatedRepresentation;

class KOVHostTessWalk {
 public:
  // One node with what its geometry getter answered; arrays are counted, not copied.
  struct Node {
    int kind = 0;
    int type = 11;
    std::string entity;
    std::string typeName;
    std::string id;
    HRESULT colourResult = E_FAIL;
    std::array<unsigned int, 4> colour{};
    std::optional<std::array<float, 12>> placement;  // axes x, y, z then origin
    HRESULT geometryResult = S_FALSE;                 // of the getter of its type; S_FALSE when it has none
    int points = 0, normals = 0, triangles = 0, strips = 0, fans = 0;
    int stripTriangles = 0, fanTriangles = 0;  // triangles the strips and fans make
    int lineStripPoints = 0;
    int edgeIndices = 0;  // of a connecting edge, into its first face's points
    // Of a face: the area of its triangles, their area-weighted centre sum and the box of its points.
    double area = 0;
    std::array<double, 3> moment{};
    std::optional<std::array<double, 6>> box;
    // Of a wire's edge: the segments of its line strip and their length.
    int segments = 0;
    double length = 0;
    // The file's validation properties of a solid, shell or wire, by name, only those answered S_OK.
    std::map<std::string, std::vector<double>> validation;
    std::vector<Node> children;
  };

  struct Counts {
    size_t nodes = 0;
    size_t triangles = 0;  // listed, and made by strips and fans
  };

  // The representations' nodes, each with its subtree; a node that is its own child is read once, as a leaf.
  static std::vector<Node> Walk(KOVIExchangeTessellatedRepresentation* representation);
  static Counts Count(const std::vector<Node>& nodes);
  // Facets, area, area-weighted centroid and box of the faces, segments and length of the wires, each node once:
  // what the host computed.
  static KOVDXTvp Properties(const std::vector<Node>& nodes);
  // Triangles by node id, for counting each node once over several walks.
  static void CountDistinct(const std::vector<Node>& nodes, std::map<std::string, size_t>& seen);
};
