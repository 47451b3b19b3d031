// KOVPolyGetHolesOper: free edges counted by their two ends, then chained into closed loops.
#include "KOVPolyGetHolesOper.h"

#include <algorithm>
#include <map>
#include <utility>

// Finds the outlines of a finished mesh in three steps: count how often triangles use each edge,
// list the edges used once under both their end vertices, then walk along those edges until the
// walk returns to its start. Run discards earlier results first, and the handle keeps the mesh
// alive between calls.
KOVPolyGetHolesOper::KOVPolyGetHolesOper(KOVPolyEditableMesh* mesh) : _mesh(mesh) {}

int KOVPolyGetHolesOper::Run() {
  _holes.clear();
  if (!_mesh || !_mesh->IsFinished()) return 1;
  // Each edge with its use count and the first direction a triangle gave it, in triangle order.
  struct Edge {
    int from, to, uses;
  };
  std::vector<Edge> edges;
  std::map<std::pair<int, int>, size_t> byEnds;
  for (const auto& t : _mesh->GetTriangles())
    for (int k = 0; k < 3; ++k) {
      const int a = t[k], b = t[(k + 1) % 3];
      // Sorting the two ends makes 1-2 and 2-1 the same key. The mapped value is an index into
      // edges, which keeps triangle order where the map would not.
      auto [it, added] = byEnds.try_emplace({std::min(a, b), std::max(a, b)}, edges.size());
      if (added) edges.push_back({a, b, 1});
      else ++edges[it->second].uses;
    }
  std::vector<size_t> free;
  std::map<int, std::vector<size_t>> atVertex;
  for (size_t e = 0; e < edges.size(); ++e) {
    if (edges[e].uses != 1) continue;
    free.push_back(e);
    atVertex[edges[e].from].push_back(e);
    atVertex[edges[e].to].push_back(e);
  }
  std::vector<bool> used(edges.size(), false);
  for (size_t first : free) {
    if (used[first]) continue;
    used[first] = true;
    std::vector<int> loop{edges[first].from, edges[first].to};
    // A lone triangle 1, 2, 3 starts as {1, 2} and grows to {1, 2, 3, 1}. Each pass uses up one
    // edge, so the walk ends.
    while (loop.back() != loop.front()) {
      const int at = loop.back();
      size_t next = edges.size();
      for (size_t e : atVertex[at])
        if (!used[e]) {
          next = e;
          break;
        }
      if (next == edges.size()) break;
      used[next] = true;
      loop.push_back(edges[next].from == at ? edges[next].to : edges[next].from);
    }
    if (loop.back() == loop.front()) _holes.push_back(std::move(loop));
  }
  return 0;
}

const std::vector<int>& KOVPolyGetHolesOper::GetHole(int h) const {
  static const std::vector<int> none;
  if (h < 1 || h > GetNbHoles()) return none;
  return _holes[static_cast<size_t>(h - 1)];
}
