// KOVHostPmiWalk: what the stand-in host reads from the PMI tree of a tessellated annotation representation.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "KOVTypes.h"

class KOVIExchangeTessellatedAnnotationRepresentation;

class KOVHostPmiWalk {
 public:
  // The graphic attributes of a node, each only when answered S_OK.
  struct Graphics {
    std::optional<std::array<int, 4>> colour;
    std::optional<float> width;
    std::optional<int> visible;
    std::optional<std::uint16_t> pattern, lineType;
  };

  // One sub-element of an annotation: its 2D geometry on the annotation plane, by usage.
  struct Element {
    int usage = -1;  // 0 polyline, 1 face, 2 face used as such, 3 arc
    HRESULT result = E_FAIL;
    std::vector<float> points;    // x, y per point: the polyline, or the loops one after the other
    std::vector<int> loops;       // points per loop of a face
    std::array<double, 5> arc{};  // centre x, y, radius, start, end (radians)
    Graphics graphics;
  };

  // An annotation below the root (a PMI, a View or a saved view), or a leader below an annotation.
  struct Node {
    int kind = 0;
    std::string type, subType, name;
    std::optional<std::string> label;           // the file instance of the annotation, "#n"
    std::optional<std::array<float, 9>> plane;  // origin, first direction, second direction
    Graphics graphics;
    HRESULT linksResult = E_FAIL;  // S_OK for geometry of a saved view's own mapped representation
    std::vector<int> links;        // ids of the geometry elements the annotation points at
    std::vector<int> associated;   // 1-based positions of associated annotations among the root's children
    std::optional<std::array<float, 12>> camera;  // position, direction, up, target of a saved view
    std::optional<int> view;                      // position of the View record whose plane holds the annotation's
    std::optional<std::string> text;
    std::vector<std::string> semanticLinks;  // labels of the semantic PMI it presents
    std::vector<Element> elements;
    std::vector<Node> leaders;
  };

  struct Counts {
    size_t pmi = 0, views = 0, savedViews = 0;
    size_t links = 0, semanticLinks = 0;
    std::vector<std::pair<std::string, size_t>> byType;  // PMI records by type, sorted by type
  };

  // The root's children in order, with their sub-elements and leaders.
  static std::vector<Node> Walk(KOVIExchangeTessellatedAnnotationRepresentation* representation);
  static bool IsView(const Node& n) { return n.type == "VURN_PVN_View"; }
  static bool IsSavedView(const Node& n) { return n.subType == "VURN_PVN_SUBTYPE_Group"; }
  // Adds the annotations not yet seen to the counts: a part's PMI reach the host from its own document and from
  // the top one. An annotation is known by its file instance; a View, which has none, by its plane and its PMI.
  static void CountDistinct(const std::vector<Node>& nodes, std::set<std::string>& seen, Counts& counts);
};
