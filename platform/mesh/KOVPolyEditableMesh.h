// KOVPolyEditableMesh: a triangle mesh built vertex by vertex and triangle by triangle, then finished.
#pragma once
#include <array>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVVar.h"

class KOV_EXPORT KOVPolyEditableMesh : public KOVBaseUnknown {
 public:
  KOVPolyEditableMesh() = default;

  // Answers the 1-based position of the new vertex.
  int AddVertex(double x, double y, double z);
  // Corners are 1-based vertex positions. E_INVALIDARG (nothing added) for a corner outside the vertices, a
  // repeated corner, or a mesh already finished: such a triangle bounds nothing.
  HRESULT AddTriangle(int a, int b, int c);
  // No vertex or triangle is added after this; operators read only finished meshes.
  void Finish() { _finished = true; }
  bool IsFinished() const { return _finished; }

  int GetNbVertices() const { return static_cast<int>(_vertices.size()); }
  int GetNbTriangles() const { return static_cast<int>(_triangles.size()); }
  // 1-based; false (out untouched) outside the vertices.
  bool GetVertex(int index, double (&xyz)[3]) const;
  const std::vector<std::array<int, 3>>& GetTriangles() const { return _triangles; }

 protected:
  ~KOVPolyEditableMesh() override = default;

 private:
  std::vector<std::array<double, 3>> _vertices;
  std::vector<std::array<int, 3>> _triangles;
  bool _finished = false;
};

KOV_DECLARE_VAR(KOVPolyEditableMesh)
