// Writes a large valid AP242 part of tessellated solids only: each solid six triangulated faces, the sides of a box
// with a wavy top, each face a grid of points with a normal per point, as exporters of tessellated models write them
// (one coordinates list per face, the positions in file order, no PNINDEX).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GeneratorSupport.h"

namespace {

using bench::Writer;

constexpr int kGrid = 12;  // points along each side of a face

// One face of the box of a solid: the grid of points (u, v) mapped by face onto the box, its normals and triangles.
long WriteFace(Writer& w, int face, double x0, double y0, double size, double wave) {
  auto point = [&](int i, int j, double p[3], double n[3]) {
    const double u = size * i / (kGrid - 1), v = size * j / (kGrid - 1);
    const double bump = wave * std::sin(u * 0.3) * std::cos(v * 0.3);
    const double axes[6][3] = {{u, v, 0}, {u, v, size + bump}, {u, 0, v}, {u, size, v}, {0, u, v}, {size, u, v}};
    const double normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    p[0] = x0 + axes[face][0];
    p[1] = y0 + axes[face][1];
    p[2] = axes[face][2];
    for (int k = 0; k < 3; ++k) n[k] = normals[face][k];
  };
  std::FILE* out = w.Out();
  const long list = w.Begin();
  std::fprintf(out, "COORDINATES_LIST('',%d,(", kGrid * kGrid);
  std::string normals;
  char text[96];
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      double p[3], n[3];
      point(i, j, p, n);
      std::fprintf(out, "%s(%.6f,%.6f,%.6f)", i || j ? "," : "", p[0], p[1], p[2]);
      std::snprintf(text, sizeof text, "%s(%.4f,%.4f,%.4f)", i || j ? "," : "", n[0], n[1], n[2]);
      normals += text;
    }
  w.Text("))");
  w.End();
  const long id = w.Begin();
  std::fprintf(out, "TRIANGULATED_FACE('',#%ld,%d,(%s),$,(),(", list, kGrid * kGrid, normals.c_str());
  bool first = true;
  for (int j = 0; j + 1 < kGrid; ++j)
    for (int i = 0; i + 1 < kGrid; ++i) {
      const int a = j * kGrid + i + 1, b = a + 1, c = a + kGrid, d = c + 1;
      std::fprintf(out, "%s(%d,%d,%d),(%d,%d,%d)", first ? "" : ",", a, b, d, a, d, c);
      first = false;
    }
  w.Text("))");
  w.End();
  return id;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.stp MEGABYTES\n", argv[0]);
    return 2;
  }
  const double megabytes = std::atof(argv[2]);
  std::FILE* out = bench::OpenGenerated(argv[1], megabytes, "generated part of tessellated solids", "tessellated.stp",
                                        "AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }");
  if (!out) return 1;
  bench::Writer w(out);
  auto emit = [&](const char* text) {
    const long id = w.Begin();
    w.Text(text);
    w.End();
    return id;
  };
  emit("(LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.))");
  emit("(NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.))");
  emit("(NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT())");
  emit("UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-03),#1,'distance_accuracy_value','')");
  const long context = emit(
      "(GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#4)) "
      "GLOBAL_UNIT_ASSIGNED_CONTEXT((#1,#2,#3)) REPRESENTATION_CONTEXT('',''))");
  const long target = static_cast<long>(megabytes * 1024 * 1024);
  std::string solids;
  long count = 0;
  while (std::ftell(out) < target) {
    const double x0 = 30.0 * (count % 100), y0 = 30.0 * (count / 100);
    std::string faces;
    for (int f = 0; f < 6; ++f) {
      if (f) faces += ',';
      faces += '#' + std::to_string(WriteFace(w, f, x0, y0, 20.0, 1.0 + count % 3));
    }
    const long solid = w.Begin();
    std::fprintf(out, "TESSELLATED_SOLID('solid %ld',(%s),$)", count + 1, faces.c_str());
    w.End();
    solids += (count ? ",#" : "#") + std::to_string(solid);
    ++count;
  }
  const long rep = w.Begin();
  std::fprintf(out, "TESSELLATED_SHAPE_REPRESENTATION('tessellated',(%s),#%ld)", solids.c_str(), context);
  w.End();
  const bool ok = bench::CloseGenerated(out);
  std::printf("%s: %ld instances, %ld solids of 6 faces, %d triangles each face, representation #%ld\n", argv[1], w.Id(),
              count, 2 * (kGrid - 1) * (kGrid - 1), rep);
  return ok ? 0 : 1;
}
