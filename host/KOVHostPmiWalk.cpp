// KOVHostPmiWalk: the host's walk of the PMI tree, through the annotation interfaces only.
#include "KOVHostPmiWalk.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "KOVIExchangeTessellatedAnnotationRepresentation.h"
#include "KOVIExchangeTessellatedAnnotationRepresentationExt.h"
#include "KOVIExchangeTessellatedAnnotationRepresentationLinks.h"

namespace {

using Tess = KOVIExchangeTessellatedAnnotationRepresentation;

// Leaders hold no leaders of their own; the bound keeps a hostile tree from the stack.
constexpr int kMaxDepth = 8;

// Each group of fields depends on its own query, so one refusal does not hide the others. Despite
// its name, withName decides whether the visibility is kept; the name is fetched because the call
// returns it along with the width, then dropped. ReadElement passes false, so elements carry a
// width but no visibility.
void ReadGraphics(Tess* tess, void* node, KOVHostPmiWalk::Graphics& g, bool withName) {
  int r = 0, gr = 0, b = 0, a = 0;
  if (tess->GetColor(node, r, gr, b, a) == S_OK) g.colour = std::array<int, 4>{r, gr, b, a};
  int visible = 1;
  float width = 0;
  KOVUnicodeString name;
  if (tess->GetVisibilityWidthAndName(node, visible, width, name) == S_OK) {
    g.width = width;
    if (withName) g.visible = visible;
  }
  std::uint16_t pattern = 0, lineType = 0;
  if (tess->GetLineType(node, pattern, lineType) == S_OK) {
    g.pattern = pattern;
    g.lineType = lineType;
  }
}

// The handle answered next invalidates nothing the host copies here: it reads one sub-element at once.
KOVHostPmiWalk::Element ReadElement(Tess* tess, void* node) {
  KOVHostPmiWalk::Element e;
  tess->GetGeometryUsage(node, e.usage);
  if (e.usage == 0) {
    const float* points = nullptr;
    int count = 0, flag = 0;
    e.result = tess->Get2DPolyline(node, points, count, flag);
    // count is in points and each point is two floats, so 3 points copy 6 floats.
    if (e.result == S_OK && points && count > 0) e.points.assign(points, points + 2 * count);
  } else if (e.usage == 3) {
    const double* centre = nullptr;
    int flag = 0;
    // Radius and angles are written straight into slots 2 to 4, while the centre comes back as a
    // pointer and is copied into slots 0 and 1 afterwards.
    e.result = tess->Get2DArc(node, centre, e.arc[2], e.arc[3], e.arc[4], flag);
    if (e.result == S_OK && centre) e.arc[0] = centre[0], e.arc[1] = centre[1];
  } else {
    const float* points = nullptr;
    const int* counts = nullptr;
    int loops = 0;
    e.result = tess->GetFaceOutlines(node, points, loops, counts);
    if (e.result == S_OK && counts && loops > 0) {
      e.loops.assign(counts, counts + loops);
      int total = 0;
      // The points of all loops lie in one run, so its length is the sum of the counts: loops of 4
      // and 3 points give 7 points, or 14 floats. A negative count adds nothing to the sum but
      // stays in loops.
      for (int c : e.loops) total += std::max(0, c);
      if (points) e.points.assign(points, points + 2 * total);
    }
  }
  ReadGraphics(tess, node, e.graphics, false);
  return e;
}

// Reads one annotation or leader into a value of its own. positions maps the handles of the root's
// children to their 1-based places and must be complete before the first call, since an annotation
// may refer to a later one.
KOVHostPmiWalk::Node ReadNode(Tess* tess, void* node, const std::unordered_map<const void*, int>& positions,
                              int depth) {
  KOVHostPmiWalk::Node n;
  tess->GetNodeKind(node, n.kind);
  KOVString type, subType;
  tess->GetTypeAndSubType(node, type, subType);
  n.type = type.str();
  n.subType = subType.str();
  KOVUnicodeString name;
  int visible = 1;
  float width = 0;
  if (tess->GetVisibilityWidthAndName(node, visible, width, name) == S_OK) n.name = name.str();
  float o[3], u[3], v[3];
  if (tess->GetAnnotationPlane(node, o, u, v) == S_OK)
    n.plane = std::array<float, 9>{o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]};
  ReadGraphics(tess, node, n.graphics, true);
  n.linksResult = tess->GetLinkedGeometry(node, n.links);
  std::vector<void*> associated;
  if (tess->GetAssociatedAnnotations(node, associated) == S_OK)
    for (void* a : associated) {
      auto it = positions.find(a);
      // A handle that is not among the root's children is recorded as 0, which is never a valid
      // position. The entry is kept so that the list has one item per association answered.
      n.associated.push_back(it == positions.end() ? 0 : it->second);
    }
  // This test looks at subType, so it has to come after the type and subtype are read.
  if (KOVHostPmiWalk::IsSavedView(n)) {
    float p[3], d[3], up[3], t[3];
    if (tess->GetCamera(node, p, d, up, t) == S_OK)
      n.camera = std::array<float, 12>{p[0], p[1], p[2], d[0], d[1], d[2], up[0], up[1], up[2], t[0], t[1], t[2]};
  }
  void* view = nullptr;
  int flag = 0;
  // The view is taken only when the flag is 1. Unlike an association, a view not found among the
  // root's children leaves the field unset.
  if (tess->GetView(node, view, flag) == S_OK && flag == 1) {
    auto it = positions.find(view);
    if (it != positions.end()) n.view = it->second;
  }
  KOVUnicodeString text;
  if (tess->GetText(node, text) == S_OK) n.text = text.str();
  if (KOVIExchangeTessellatedAnnotationRepresentationLinks_var links{KOVVar<Tess>(tess)}; links) {
    int count = 0;
    if (links->GetNbSemanticLinks(node, count) == S_OK)
      for (int i = 0; i < count; ++i) {
        KOVUnicodeString label;
        if (links->GetSemanticLinkLabel(node, i, label) == S_OK) n.semanticLinks.push_back(label.str());
      }
  }
  if (KOVIExchangeTessellatedAnnotationRepresentationExt_var ext{KOVVar<Tess>(tess)}; ext) {
    KOVUnicodeString label;
    if (ext->GetInstanceLabel(node, label) == S_OK) n.label = label.str();
  }
  // Children last: a leader's handle stands for its sub-elements once they are asked.
  int children = 0;
  tess->GetNbChildren(node, children);
  for (int j = 0; j < children; ++j) {
    void* child = nullptr;
    if (tess->GetChild(node, j, child) != S_OK || !child) continue;
    int kind = 0;
    tess->GetNodeKind(child, kind);
    // Kind 6 becomes an element and kind 4 a leader; other kinds are dropped. Annotations start at
    // depth 0, so leaders are read down to depth 8 and those below are left out.
    if (kind == 6) n.elements.push_back(ReadElement(tess, child));
    else if (kind == 4 && depth < kMaxDepth) n.leaders.push_back(ReadNode(tess, child, positions, depth + 1));
  }
  return n;
}

// Builds the identity used for counting. Without a label, a node of type T, empty subtype, name N
// and no plane, associated with positions 2 and 0 where the second sibling is labelled #15, gets
// "T||N||#15|?". siblings must be the list the positions were made for.
std::string Key(const KOVHostPmiWalk::Node& n, const std::vector<KOVHostPmiWalk::Node>& siblings) {
  if (n.label) return *n.label;
  std::string key = n.type + "|" + n.subType + "|" + n.name + "|";
  if (n.plane)
    for (float f : *n.plane) key += std::to_string(f) + ",";
  for (int position : n.associated) {
    const bool inside = position >= 1 && position <= static_cast<int>(siblings.size());
    key += "|" + (inside && siblings[static_cast<size_t>(position - 1)].label
                      ? *siblings[static_cast<size_t>(position - 1)].label
                      : std::string("?"));
  }
  return key;
}

}  // namespace

// Works in two passes: the first collects the handles and numbers them, the second reads the
// nodes. A missing representation or root gives an empty list.
std::vector<KOVHostPmiWalk::Node> KOVHostPmiWalk::Walk(Tess* tess) {
  std::vector<Node> out;
  if (!tess) return out;
  void* root = nullptr;
  if (tess->GetRoot(0, root) != S_OK || !root) return out;
  int count = 0;
  tess->GetNbChildren(root, count);
  // Annotations are reader records that stay put: their positions name them in the associations and views.
  std::vector<void*> annotations;
  std::unordered_map<const void*, int> positions;
  for (int i = 0; i < count; ++i) {
    void* child = nullptr;
    if (tess->GetChild(root, i, child) != S_OK || !child) continue;
    annotations.push_back(child);
    // The position is taken after the push, so it is the index in the result plus one. Children
    // that fail are not numbered: if the second of three fails, the third gets position 2.
    positions.emplace(child, static_cast<int>(annotations.size()));
  }
  for (void* a : annotations) out.push_back(ReadNode(tess, a, positions, 0));
  return out;
}

// The caller keeps seen and counts from one call to the next, and the totals grow across them.
void KOVHostPmiWalk::CountDistinct(const std::vector<Node>& nodes, std::set<std::string>& seen, Counts& counts) {
  // The earlier totals are loaded into a map, which finds a type quickly and keeps the types
  // sorted for the write-back at the end.
  std::map<std::string, size_t> byType(counts.byType.begin(), counts.byType.end());
  for (const Node& n : nodes) {
    // A node already seen is skipped before anything is added, so its links are not counted twice
    // either.
    if (!seen.insert(Key(n, nodes)).second) continue;
    if (IsView(n)) ++counts.views;
    else if (IsSavedView(n)) ++counts.savedViews;
    else {
      ++counts.pmi;
      ++byType[n.type];
    }
    // Links of views and saved views count as well as those of PMI; links held by leaders are not
    // added.
    counts.links += n.links.size();
    counts.semanticLinks += n.semanticLinks.size();
  }
  counts.byType.assign(byType.begin(), byType.end());
}
