// KOVStepXMLAssemblyCycles: a walk from the roots that drops closing relationships, then the cycles left over.
#include "KOVStepXMLAssemblyCycles.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "KOVStepXMLMessage.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVStepXMLProduct.h"
#include "KOVStepXMLProductInstance.h"
#include "KOVStepXMLServices.h"

namespace {

// Finds the placements that make an assembly contain itself, and gives the parts that hang on such
// loops a way into the structure. The part versions become a graph of indices, and a depth-first
// walk from the roots drops each placement that leads back to a part still on the walk. What stays
// unseen is grouped by mutual reachability; a group that forms a loop yields one new root, from
// which the same walk continues. The walks share one state array, so the given roots must be
// walked before the groups are formed.
constexpr size_t kAbsent = SIZE_MAX;

// The child is an index into Graph::nodes, not a pointer into a vector, so it stays valid while
// the graph grows.
struct Edge {
  KOVStepXMLNode* relationship;
  size_t child;
};

// The part versions numbered in file order, each with the relationships of its view and the part versions they
// place. The walks below keep explicit stacks: an assembly may be nested thousands of levels deep.
struct Graph {
  // IndexOf gives a repeated part version its earlier index, so repeats add no second entry.
  explicit Graph(const std::vector<KOVStepXMLNode*>& partVersions) {
    for (KOVStepXMLNode* partVersion : partVersions)
      if (partVersion) IndexOf(partVersion);
    std::vector<KOVStepXMLNode*> relationships;
    // A placed part version that is not among those given is numbered on the way and walked in its turn.
    for (size_t v = 0; v < nodes.size(); ++v) {
      KOVStepXMLProduct::GetPlacingRelationships(nodes[v], relationships);
      // Collected locally because IndexOf may grow edges and move its elements; edges[v] is looked
      // up again only when the list is complete.
      std::vector<Edge> out;
      out.reserve(relationships.size());
      for (KOVStepXMLNode* relationship : relationships)
        if (KOVStepXMLNode* child = KOVStepXMLProductInstance::PlacedPartVersion(relationship))
          out.push_back({relationship, IndexOf(child)});
      edges[v] = std::move(out);
    }
  }
  // Nodes and edges grow together here, so an index from this method is valid in both.
  size_t IndexOf(KOVStepXMLNode* node) {
    auto [it, added] = index.try_emplace(node, nodes.size());
    if (added) {
      nodes.push_back(node);
      edges.emplace_back();
    }
    return it->second;
  }
  size_t Find(const KOVStepXMLNode* node) const {
    auto it = index.find(node);
    return it == index.end() ? kAbsent : it->second;
  }

  std::vector<KOVStepXMLNode*> nodes;
  std::vector<std::vector<Edge>> edges;
  std::unordered_map<const KOVStepXMLNode*, size_t> index;
};

std::string Label(KOVStepXMLNode* partVersion) {
  KOVStepXMLNode* part = nullptr;
  std::string id;
  if (SUCCEEDED(KOVStepXMLServices::GetNodeByPath(partVersion, {"Versions", "Part"}, part)) && part)
    id = part->GetIdentifier().str();
  const std::string version = "PartVersion " + partVersion->uid.str();
  return id.empty() ? version : id + " (" + version + ")";
}

// The groups of part versions that reach one another, upstream groups first, over the part versions not yet seen.
std::vector<std::vector<size_t>> UnseenGroups(const Graph& graph, const std::vector<std::uint8_t>& seen) {
  // This is Tarjan's algorithm for strongly connected components, with the call stack kept in
  // calls. For A placing B and B placing A, A gets number 0 and B number 1; B's edge to A sets
  // low[1] to 0, so B closes no group, and A then closes the group of both.
  const size_t n = graph.nodes.size();
  std::vector<size_t> number(n, kAbsent), low(n, 0);
  std::vector<bool> stacked(n, false);
  std::vector<size_t> pending;
  std::vector<std::vector<size_t>> groups;  // each group after every group it reaches
  size_t counter = 0;
  auto open = [&](size_t v, std::vector<std::pair<size_t, size_t>>& calls) {
    number[v] = low[v] = counter++;
    pending.push_back(v);
    stacked[v] = true;
    calls.push_back({v, 0});
  };
  for (size_t start = 0; start < n; ++start) {
    if (seen[start] || number[start] != kAbsent) continue;
    std::vector<std::pair<size_t, size_t>> calls;
    open(start, calls);
    while (!calls.empty()) {
      const size_t v = calls.back().first;
      const size_t next = calls.back().second;
      if (next < graph.edges[v].size()) {
        // The cursor moves on before open, which may reallocate calls and would invalidate a
        // reference held across it.
        ++calls.back().second;
        const size_t w = graph.edges[v][next].child;
        // Parts the roots have reached are left out as neighbours too, so a group holds unseen
        // parts only.
        if (seen[w]) continue;
        if (number[w] == kAbsent) open(w, calls);
        else if (stacked[w]) low[v] = std::min(low[v], number[w]);
        continue;
      }
      calls.pop_back();
      // This hands the lowest number reached back to the caller, as the return from a recursive
      // call would.
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[v]);
      // Only the part where the group was entered keeps low equal to its number; the members lie
      // above it on pending.
      if (low[v] != number[v]) continue;
      std::vector<size_t> group;
      size_t w = kAbsent;
      do {
        w = pending.back();
        pending.pop_back();
        stacked[w] = false;
        group.push_back(w);
      } while (w != v);
      groups.push_back(std::move(group));
    }
  }
  // Groups close downstream first, so the reversal puts a group before those it leads to, and a
  // root taken upstream can cover them.
  std::reverse(groups.begin(), groups.end());
  return groups;
}

// A group of one counts only when the part places itself; a lone unseen part without such an edge
// gets no warning and does not become a root.
bool IsCycle(const Graph& graph, const std::vector<size_t>& group) {
  if (group.size() > 1) return true;
  const std::vector<Edge>& out = graph.edges[group.front()];
  return std::any_of(out.begin(), out.end(), [&](const Edge& e) { return e.child == group.front(); });
}

}  // namespace

std::vector<KOVUnicodeString> KOVStepXMLAssemblyCycles::Resolve(const std::vector<KOVStepXMLNode*>& partVersions,
                                                                std::vector<KOVStepXMLNode*>& roots) {
  std::vector<KOVUnicodeString> warnings;
  Graph graph(partVersions);
  // 0 not seen, 1 on the walk, 2 walked.
  std::vector<std::uint8_t> seen(graph.nodes.size(), 0);
  auto walk = [&](size_t start) {
    std::vector<std::pair<size_t, size_t>> stack{{start, 0}};
    seen[start] = 1;
    while (!stack.empty()) {
      const size_t v = stack.back().first;
      const size_t next = stack.back().second;
      if (next == graph.edges[v].size()) {
        seen[v] = 2;
        stack.pop_back();
        continue;
      }
      ++stack.back().second;
      const Edge edge = graph.edges[v][next];
      if (seen[edge.child] == 0) {
        seen[edge.child] = 1;
        stack.push_back({edge.child, 0});
        continue;
      }
      // State 2 marks a part that is fully walked, which is shared use and no cycle: if A places B
      // and C and both place D, the second meeting with D is kept.
      if (seen[edge.child] != 1) continue;
      if (KOVStepXMLNodeContainer* tree = edge.relationship->GetContainer()) tree->DropRelationship(edge.relationship);
      const std::string relationship = edge.relationship->uid.str();
      const std::string child = Label(graph.nodes[edge.child]);
      if (edge.child == v) {
        warnings.push_back(KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLAssemblyContainsItself", {relationship, child},
                                                    "WARNING! The relationship " + relationship + " places " + child +
                                                        " in itself; that occurrence is dropped."));
      } else {
        const std::string parent = Label(graph.nodes[v]);
        warnings.push_back(KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLAssemblyCycle", {relationship, child, parent},
                                                    "WARNING! The assembly is cyclic: the relationship " +
                                                        relationship + " places " + child + " again below " + parent +
                                                        "; that occurrence is dropped."));
      }
    }
  };
  for (KOVStepXMLNode* root : roots) {
    const size_t v = graph.Find(root);
    // A root listed twice, or already reached from an earlier root, is not walked again.
    if (v != kAbsent && seen[v] == 0) walk(v);
  }
  for (const std::vector<size_t>& group : UnseenGroups(graph, seen)) {
    // A group reached from an upstream group taken as a root was walked from it.
    if (seen[group.front()] || !IsCycle(graph, group)) continue;
    // Indices follow file order, so the smallest is the member met first and the choice does not
    // depend on the order within the group.
    const size_t first = *std::min_element(group.begin(), group.end());
    const std::string label = Label(graph.nodes[first]);
    warnings.push_back(KOVStepXMLMessage::Build(
        "KOVStepMsg.Imp.XMLAssemblyCycleWithoutRoot", {label},
        "WARNING! No root reaches " + label + ", which lies on a cycle of the assembly: it is read as a root."));
    roots.push_back(graph.nodes[first]);
    walk(first);
  }
  return warnings;
}
