// KOVPolyEditableMesh: vertices and triangles of a mesh being built.
#include "KOVPolyEditableMesh.h"

// Keeps coordinates and corner triples in two arrays that only grow, so the 1-based vertex
// positions stored in triangles stay valid. A triangle can name only vertices already added.
int KOVPolyEditableMesh::AddVertex(double x, double y, double z) {
  _vertices.push_back({x, y, z});
  return GetNbVertices();
}

HRESULT KOVPolyEditableMesh::AddTriangle(int a, int b, int c) {
  const int n = GetNbVertices();
  auto inside = [n](int i) { return i >= 1 && i <= n; };
  // With 3 vertices, corners 1, 2, 3 pass, while 0 or 4 is out of range.
  if (_finished || !inside(a) || !inside(b) || !inside(c) || a == b || b == c || a == c) return E_INVALIDARG;
  _triangles.push_back({a, b, c});
  return S_OK;
}

bool KOVPolyEditableMesh::GetVertex(int index, double (&xyz)[3]) const {
  if (index < 1 || index > GetNbVertices()) return false;
  const std::array<double, 3>& v = _vertices[static_cast<size_t>(index - 1)];
  xyz[0] = v[0], xyz[1] = v[1], xyz[2] = v[2];
  return true;
}
