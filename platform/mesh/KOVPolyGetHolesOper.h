// KOVPolyGetHolesOper: the free-boundary loops of a finished triangle mesh.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVPolyEditableMesh.h"

// A free edge is an edge that exactly one triangle uses. The loops chain free edges through shared vertices,
// whatever way each triangle turns, so that meshes with mixed orientation (triangle strips read without
// alternation) still give their outlines. Where several free edges leave one vertex (two loops touching, or an
// edge used by three triangles), the loop takes the first of them in triangle order; a chain that cannot close
// is no loop.
class KOV_EXPORT KOVPolyGetHolesOper {
 public:
  explicit KOVPolyGetHolesOper(KOVPolyEditableMesh* mesh);

  // 0 on success; 1 without a mesh or when the mesh is not finished.
  int Run();
  int GetNbHoles() const { return static_cast<int>(_holes.size()); }
  // Loop h (1-based): its 1-based vertex positions in order, closed (the last is the first); empty outside the loops.
  const std::vector<int>& GetHole(int h) const;

 private:
  KOVPolyEditableMesh_var _mesh;
  std::vector<std::vector<int>> _holes;
};
