// Mesh stand-ins: building an editable mesh and the free-boundary loops of the hole operator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "KOVPolyFactory.h"
#include "KOVPolyGetHolesOper.h"

namespace {

// Builds small meshes from vertex numbers and checks the closed loops that the hole operator finds
// along edges used by a single triangle. A mesh takes vertices first, then triangles, and must be
// finished before the operator runs. The second test covers refused triangles and operators
// without a usable mesh.
struct HolesCase {
  const char* name;
  int vertices;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::set<int>> loops;  // the vertices of each loop, in loop order
};

KOVPolyEditableMesh_var MakeMesh(int vertices, const std::vector<std::array<int, 3>>& triangles) {
  KOVPolyEditableMesh_var mesh;
  mesh.Attach(KOVPolyFactoryRetriever::GetPolyFactory()->CreateEditableMesh());
  // The vertices all lie on one line, so the expected loops rest on the numbering alone and not on
  // shape.
  for (int i = 0; i < vertices; ++i) mesh->AddVertex(i, 2.0 * i, 0);
  for (const auto& t : triangles) mesh->AddTriangle(t[0], t[1], t[2]);
  mesh->Finish();
  return mesh;
}

}  // namespace

TEST(Mesh, FreeBoundaryLoops) {
  // In the fan, edges 1-3 and 1-4 belong to two triangles and drop out, leaving 1-2, 2-3, 3-4, 4-5
  // and 5-1. In the tetrahedron every edge is shared, so no loop remains.
  const HolesCase cases[] = {
      // A strip read without alternation: the shared edge runs the same way in both triangles.
      {"strip square", 4, {{1, 2, 3}, {2, 3, 4}}, {{1, 2, 3, 4}}},
      {"fan of three", 5, {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}}, {{1, 2, 3, 4, 5}}},
      {"two triangles apart", 6, {{1, 2, 3}, {4, 5, 6}}, {{1, 2, 3}, {4, 5, 6}}},
      {"closed tetrahedron", 4, {{1, 2, 3}, {1, 4, 2}, {2, 4, 3}, {3, 4, 1}}, {}},
      // A square ring around a square hole: the outer and the inner outline.
      {"ring",
       8,
       {{1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}},
       {{1, 2, 3, 4}, {5, 6, 7, 8}}},
      {"no triangle", 3, {}, {}},
  };
  for (const HolesCase& c : cases) {
    SCOPED_TRACE(c.name);
    KOVPolyEditableMesh_var mesh = MakeMesh(c.vertices, c.triangles);
    KOVPolyGetHolesOper holes(mesh.get());
    ASSERT_EQ(holes.Run(), 0);
    ASSERT_EQ(holes.GetNbHoles(), static_cast<int>(c.loops.size()));
    for (int h = 1; h <= holes.GetNbHoles(); ++h) {
      const std::vector<int>& loop = holes.GetHole(h);
      // A loop repeats its first vertex at the end, so even a single triangle gives four entries.
      ASSERT_GE(loop.size(), 4u);
      EXPECT_EQ(loop.front(), loop.back());
      const std::set<int> corners(loop.begin(), loop.end() - 1);
      EXPECT_EQ(corners.size(), loop.size() - 1) << "a loop passes each corner once";
      // Sets are compared, so a loop may start at any corner and run either way. Holes count from
      // 1, the table from 0.
      EXPECT_EQ(corners, c.loops[static_cast<size_t>(h - 1)]);
    }
  }
}

TEST(Mesh, RefusesWhatBoundsNothing) {
  KOVPolyEditableMesh_var mesh;
  mesh.Attach(KOVPolyFactoryRetriever::GetPolyFactory()->CreateEditableMesh());
  EXPECT_EQ(mesh->AddVertex(0, 0, 0), 1);
  EXPECT_EQ(mesh->AddVertex(1, 0, 0), 2);
  EXPECT_EQ(mesh->AddVertex(0, 1, 0), 3);
  // With three vertices the valid numbers are 1 to 3. The rows try 0, 4, a repeated corner and a
  // negative number.
  const std::array<int, 3> refused[] = {{0, 1, 2}, {1, 2, 4}, {1, 1, 2}, {-1, 2, 3}};
  for (const auto& t : refused) EXPECT_EQ(mesh->AddTriangle(t[0], t[1], t[2]), E_INVALIDARG);
  EXPECT_EQ(mesh->GetNbTriangles(), 0);
  double xyz[3] = {7, 7, 7};
  EXPECT_FALSE(mesh->GetVertex(4, xyz));
  EXPECT_TRUE(mesh->GetVertex(2, xyz));
  EXPECT_EQ(xyz[0], 1.0);

  KOVPolyGetHolesOper unfinished(mesh.get());
  EXPECT_EQ(unfinished.Run(), 1) << "an operator reads only finished meshes";
  mesh->Finish();
  // These corners are valid; the triangle is refused because the mesh is finished.
  EXPECT_EQ(mesh->AddTriangle(1, 2, 3), E_INVALIDARG);
  KOVPolyGetHolesOper none(nullptr);
  EXPECT_EQ(none.Run(), 1);
  // After a failed run, asking for a hole gives an empty loop.
  EXPECT_TRUE(none.GetHole(1).empty());
}
