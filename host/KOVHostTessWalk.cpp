// KOVHostTessWalk: the host's walk of a tessellated representation, through its exchange interface only.
#include "KOVHostTessWalk.h"

#include <algorithm>
#include <cmath>

#include "KOVIExchangeTessellatedRepresentation.h"
#include "KOVIExchangeValidationProperties.h"

namespace {

using Tess = KOVIExchangeTessellatedRepresentation;

// Deeper trees are not made by any tessellated representation; the bound keeps a hostile file from the stack.
constexpr int kMaxDepth = 64;

// Area, area moment and box of a face's triangles, listed, in strips and in fans; an index outside the points is
// skipped with its triangle.
void Measure(const Tess::Face& face, KOVHostTessWalk::Node& out) {
  const int floats = face.nPoints * 3;
  if (!face.points || floats <= 0) return;
  // Indices count floats, not points: the third point starts at 6. With 4 points there are 12
  // floats, so 9 is the last start that leaves room for x, y and z.
  auto valid = [&](int i) { return i >= 0 && i + 2 < floats; };
  auto triangle = [&](int a, int b, int c) {
    if (!valid(a) || !valid(b) || !valid(c)) return;
    const float *p = face.points + a, *q = face.points + b, *r = face.points + c;
    const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, v[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    // The cross product of two edges is as long as the parallelogram they span, so half its length
    // is the triangle's area. The sign of the normal is lost, which is why winding does not matter
    // here.
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double area = 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    out.area += area;
    // Each triangle's centre is weighted by its area; Properties divides the sum by the total area
    // to get the centroid.
    for (int k = 0; k < 3; ++k) out.moment[k] += area * (p[k] + q[k] + r[k]) / 3.0;
  };
  for (int t = 0; face.triangles && t < face.nTriangles; ++t)
    triangle(face.triangles[3 * t], face.triangles[3 * t + 1], face.triangles[3 * t + 2]);
  // Strips lie end to end in one index array, and at moves to the start of the next one. A strip
  // of 5 indices makes 3 triangles, one of fewer than 3 makes none. The order is not flipped for
  // every second triangle, since only the unsigned area is used.
  for (int s = 0, at = 0; face.strips && face.stripLengths && s < face.nStrips; at += face.stripLengths[s++])
    for (int k = 2; k < face.stripLengths[s]; ++k)
      triangle(face.strips[at + k - 2], face.strips[at + k - 1], face.strips[at + k]);
  // Every triangle of a fan shares the fan's first index, so 5 indices give (0,1,2), (0,2,3) and
  // (0,3,4) relative to at.
  for (int f = 0, at = 0; face.fans && face.fanLengths && f < face.nFans; at += face.fanLengths[f++])
    for (int k = 2; k < face.fanLengths[f]; ++k) triangle(face.fans[at], face.fans[at + k - 1], face.fans[at + k]);
  // Minimum x, y, z and then maximum x, y, z, both seeded with the first point, which exists
  // because floats is above zero here.
  std::array<double, 6> box{face.points[0], face.points[1], face.points[2], face.points[0], face.points[1],
                            face.points[2]};
  // The box takes in every point of the face, also those that no triangle uses.
  for (int i = 0; i < floats; ++i) {
    box[i % 3] = std::min(box[i % 3], static_cast<double>(face.points[i]));
    box[3 + i % 3] = std::max(box[3 + i % 3], static_cast<double>(face.points[i]));
  }
  out.box = box;
}

// Segments and length of a line strip of count points.
void MeasureLine(const float* points, int count, KOVHostTessWalk::Node& out) {
  // Starts at the second point, so n points give n - 1 segments, and a strip of one point or none
  // adds nothing.
  for (int i = 1; i < count; ++i) {
    const float *p = points + 3 * (i - 1), *q = p + 3;
    const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    out.length += std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    ++out.segments;
  }
}

// Needs out.kind and out.type filled in first, as they choose the getter. A node of another kind,
// or of a type without a branch here, keeps geometryResult at S_FALSE and all its counts at zero.
void ReadGeometry(Tess* tess, const void* node, KOVHostTessWalk::Node& out) {
  if (out.kind != 6) return;
  if (out.type >= 1 && out.type <= 5) {
    Tess::Face face;
    out.geometryResult = tess->GetNodeFace(node, face);
    out.points = face.nPoints;
    out.normals = face.nNormals;
    out.triangles = face.nTriangles;
    out.strips = face.nStrips;
    out.fans = face.nFans;
    // A strip or fan of n indices makes n - 2 triangles; the test for 3 keeps shorter ones from
    // subtracting. These totals come from the lengths alone, so they include triangles that
    // Measure skips for a bad index.
    for (int i = 0; i < face.nStrips; ++i) out.stripTriangles += face.stripLengths[i] >= 3 ? face.stripLengths[i] - 2 : 0;
    for (int i = 0; i < face.nFans; ++i) out.fanTriangles += face.fanLengths[i] >= 3 ? face.fanLengths[i] - 2 : 0;
    if (out.geometryResult == S_OK) Measure(face, out);
  } else if (out.type == 6 || out.type == 7) {
    const void *face1 = nullptr, *face2 = nullptr;
    const float* points = nullptr;
    const int* indices = nullptr;
    int count = 0, strips = 0;
    // A type 6 edge is first asked for as a connecting edge, where count is a number of indices.
    // If that is not answered S_OK, it is read as a line strip like type 7, and count is then a
    // number of points.
    if (out.type == 6 && tess->GetNodeConnectingEdge(node, face1, face2, points, count, indices) == S_OK) {
      out.geometryResult = S_OK;
      out.edgeIndices = count;
    } else {
      out.geometryResult = tess->GetNodeLineStrip(node, points, count, strips);
      out.lineStripPoints = count;
      // Only a wire's own edges are measured: an edge of a shell bounds its faces and is no segment of a wire.
      if (out.type == 7 && out.geometryResult == S_OK && points) MeasureLine(points, count, out);
    }
  } else if (out.type == 9) {
    std::vector<float> points;
    int count = 0;
    out.geometryResult = tess->GetNodePoints(node, points, count);
    out.points = count;
  }
}

void ReadValidation(KOVIExchangeValidationProperties* vp, const void* node, KOVHostTessWalk::Node& out) {
  using VP = KOVIExchangeValidationProperties;
  // The validation map stays empty for other kinds, and for all nodes when there is no validation
  // interface.
  if (!vp || (out.kind != 2 && out.kind != 3)) return;
  void* n = const_cast<void*>(node);
  const std::pair<const char*, int> counts[] = {{"facets", 7}, {"segments", 9}};
  for (const auto& [key, code] : counts) {
    int value = 0;
    // The type of value selects the integer overload of GetVPFromNode. The product with 1.0 makes
    // a double, because braces do not allow an int variable to narrow into the vector of doubles.
    if (vp->GetVPFromNode(n, static_cast<VP::NameProperty>(code), value) == S_OK) out.validation[key] = {1.0 * value};
  }
  const std::pair<const char*, VP::NameProperty> values[] = {{"area", VP::SolidArea}, {"length", VP::WireLength}};
  for (const auto& [key, code] : values) {
    double value = 0;
    if (vp->GetVPFromNode(n, code, value) == S_OK) out.validation[key] = {value};
  }
  const std::pair<const char*, VP::NameProperty> points[] = {{"centroid", VP::SolidCentroid},
                                                             {"wire_centroid", VP::WireCentroid}};
  for (const auto& [key, code] : points) {
    double x = 0, y = 0, z = 0;
    if (vp->GetVPFromNode(n, code, x, y, z) == S_OK) out.validation[key] = {x, y, z};
  }
}

KOVHostTessWalk::Node ReadNode(Tess* tess, KOVIExchangeValidationProperties* vp, const void* node, int depth) {
  KOVHostTessWalk::Node out;
  KOVUnicodeString text;
  if (tess->GetNodeEntityName(node, text) == S_OK) out.entity = text.str();
  // Any answer but E_FAIL is accepted here, unlike the entity name above, which needs S_OK.
  if (tess->GetNodeTypeName(node, text) != E_FAIL) out.typeName = text.str();
  tess->GetNodeId(node, text);
  out.id = text.str();
  tess->GetNodeKind(node, out.kind);
  float axes[9] = {}, origin[3] = {};
  if (tess->GetNodePlacement(node, axes, origin) == S_OK) {
    out.placement.emplace();
    // Slots 0 to 8 take the three axes and 9 to 11 the origin, so slot 10 is origin[1].
    for (size_t i = 0; i < 12; ++i) (*out.placement)[i] = i < 9 ? axes[i] : origin[i - 9];
  }
  int count = 0;
  tess->GetNbChildren(node, count);
  // All child pointers are fetched before any child is read, so the recursion does not run between
  // two GetChild calls on this node.
  std::vector<const void*> children;
  for (int i = 0; i < count; ++i) {
    const void* child = nullptr;
    if (tess->GetChild(node, i, child) == S_OK && child) children.push_back(child);
  }
  // A set that is its own child reads as a leaf once its children were asked: the child is read as such.
  for (const void* child : children) {
    // Passing kMaxDepth keeps this second reading from going down into any other child; those are
    // read from the outer call.
    if (child == node) {
      out.children.push_back(ReadNode(tess, vp, child, kMaxDepth));
    } else if (depth < kMaxDepth) {
      out.children.push_back(ReadNode(tess, vp, child, depth + 1));
    }
  }
  // The type is asked only after the children, as asking for them can change how a set answers.
  // ReadGeometry depends on this type, so it has to follow.
  tess->GetNodeType(node, out.type);
  out.colourResult = tess->GetNodeColor(node, out.colour[0], out.colour[1], out.colour[2], out.colour[3]);
  ReadGeometry(tess, node, out);
  ReadValidation(vp, node, out);
  return out;
}

}  // namespace

std::vector<KOVHostTessWalk::Node> KOVHostTessWalk::Walk(KOVIExchangeTessellatedRepresentation* representation) {
  std::vector<Node> out;
  int count = 0;
  if (!representation || representation->GetNbRepresentations(count) != S_OK) return out;
  // Obtained from the representation itself. ReadValidation accepts a null pointer, so the walk
  // goes on without validation values.
  KOVIExchangeValidationProperties_var vp(KOVIExchangeTessellatedRepresentation_var{representation});
  for (int i = 0; i < count; ++i) {
    const void* root = nullptr;
    // Roots that fail or are null are left out, so a position in the result need not equal the
    // representation's index.
    if (representation->GetRepresentationNode(i, root) == S_OK && root) out.push_back(ReadNode(representation, vp.get(), root, 0));
  }
  return out;
}

// Counts every appearance: a node reached by two paths adds its triangles twice. CountDistinct is
// the one that counts by id.
KOVHostTessWalk::Counts KOVHostTessWalk::Count(const std::vector<Node>& nodes) {
  Counts total;
  for (const Node& node : nodes) {
    ++total.nodes;
    total.triangles += static_cast<size_t>(node.triangles + node.stripTriangles + node.fanTriangles);
    const Counts below = Count(node.children);
    total.nodes += below.nodes;
    total.triangles += below.triangles;
  }
  return total;
}

// The map is added to and not cleared, so a caller can pass the same one for several walks.
void KOVHostTessWalk::CountDistinct(const std::vector<Node>& nodes, std::map<std::string, size_t>& seen) {
  for (const Node& node : nodes) {
    // A set is read twice (as container, then as its own leaf child): its triangles are those of the leaf.
    size_t& triangles = seen[node.id];
    // Taking the larger value makes the order of visits irrelevant: 0 and then 12 gives 12, as
    // does 12 and then 0.
    triangles = std::max(triangles, static_cast<size_t>(node.triangles + node.stripTriangles + node.fanTriangles));
    CountDistinct(node.children, seen);
  }
}

namespace {
// The leaf of each node id with its most triangles, as CountDistinct counts them.
void Leaves(const std::vector<KOVHostTessWalk::Node>& nodes, std::map<std::string, const KOVHostTessWalk::Node*>& out) {
  for (const KOVHostTessWalk::Node& node : nodes) {
    // A reference to the map's slot, which is null when the id is first met. The pointers stored
    // refer into the caller's nodes, so those must outlive the map and stay unchanged.
    const KOVHostTessWalk::Node*& kept = out[node.id];
    const int triangles = node.triangles + node.stripTriangles + node.fanTriangles;
    // On a tie the node met first stays, and a parent is met before its children.
    if (!kept || triangles > kept->triangles + kept->stripTriangles + kept->fanTriangles) kept = &node;
    Leaves(node.children, out);
  }
}
}  // namespace

KOVDXTvp KOVHostTessWalk::Properties(const std::vector<Node>& nodes) {
  std::map<std::string, const Node*> leaves;
  Leaves(nodes, leaves);
  int facets = 0, segments = 0;
  double area = 0, length = 0, moment[3] = {0, 0, 0};
  std::optional<std::array<double, 6>> box;
  for (const auto& [id, node] : leaves) {
    facets += node->triangles + node->stripTriangles + node->fanTriangles;
    area += node->area;
    segments += node->segments;
    length += node->length;
    for (int k = 0; k < 3; ++k) moment[k] += node->moment[k];
    if (!node->box) continue;
    // The first box found seeds the result, so that no zero corner is mixed into the minimum and
    // maximum.
    if (!box) box = node->box;
    for (int k = 0; k < 3; ++k) {
      (*box)[k] = std::min((*box)[k], (*node->box)[k]);
      (*box)[k + 3] = std::max((*box)[k + 3], (*node->box)[k + 3]);
    }
  }
  if (facets == 0 && segments == 0) return KOVDXTvp();
  // Areas 2 and 6 centred at x = 0 and x = 4 give a moment of 24 over 8, so x = 3. With wires
  // alone the area is zero and the quotient is meaningless; the test below then passes no
  // centroid.
  const double centroid[3] = {moment[0] / area, moment[1] / area, moment[2] / area};
  // Without wires there is no segment count or length to give, rather than a zero a file would be held to.
  return KOVDXTvp(facets, segments > 0 ? segments : -1, area > 0 ? centroid : nullptr, nullptr, area,
                  segments > 0 ? length : -1, box ? box->data() : nullptr);
}
