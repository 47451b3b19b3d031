// Writes a large valid AP214 Part 21 file: B-rep parts, an assembly, complex instances and long strings.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GeneratorSupport.h"

namespace {

using bench::Writer;
// Maps a seed and an axis to a repeatable value from -100 up to just under 100, in steps of 0.001,
// for seeds of 0 or more. Seed 1 on axis 0 gives 7919 / 1000 - 100 = -92.081. No random state is
// involved, so equal arguments give an equal file.
double Coord(long seed, int axis) { return ((seed * 7919 + axis * 104729) % 200000) / 1000.0 - 100.0; }

// Text that looks like instance boundaries (`;` then `#n=`), for strings and comments: a reader that cuts
// the file where it only seems to start an instance must find its mistake.
std::string BoundaryLookalikes(size_t bytes, bool inString) {
  // Inside a Part 21 string an apostrophe is written twice, so the string variant doubles each
  // one; a single one would end the string early. A comment needs no such escape.
  const char* piece = inString ? "text;\n#12=NOTE(''it''''s'');\n" : " ;\n#7=NOTE('x');\n";
  // Whole pieces are appended, so a doubled apostrophe is never split and the text may run past
  // the size asked for: 200 bytes of the 17-byte comment piece become 12 pieces, 204 bytes.
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

// One box-like solid: 8 vertices, 12 edges, 6 planar faces, with a B-spline edge as a complex instance.
long WritePart(Writer& w, long seed, long context, bool lookalikes) {
  long points[8], vertices[8];
  for (int k = 0; k < 8; ++k) {
    // Corner k takes seed + k, so neighbouring parts have seven coordinate triples in common,
    // though each part writes its own instances.
    points[k] = w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,%.15g))", Coord(seed + k, 0), Coord(seed + k, 1), Coord(seed + k, 2));
    vertices[k] = w.Emit("VERTEX_POINT('',#%ld)", points[k]);
  }
  const long dz = w.Emit("DIRECTION('',(0.,0.,1.))");
  const long dx = w.Emit("DIRECTION('',(1.,0.,-0.))");
  long edges[12];
  for (int k = 0; k < 12; ++k) {
    // The corners are joined in a ring: k = 7 goes from 7 back to 0, and k = 8 to 11 start again
    // with 0-1 and end with 3-4.
    const int a = k % 8, b = (k + 1) % 8;
    long curve;
    if (k == 11) {
      // A complex instance lists its partial types in alphabetical order inside one pair of
      // parentheses. The numbers must agree: degree 3 with 4 control points needs 4 + 3 + 1 = 8
      // knots, given as two knots of multiplicity 4, and one weight per point.
      curve = w.Emit(
          "(BOUNDED_CURVE()B_SPLINE_CURVE(3,(#%ld,#%ld,#%ld,#%ld),.UNSPECIFIED.,.F.,.F.)"
          "B_SPLINE_CURVE_WITH_KNOTS((4,4),(0.,1.),.UNSPECIFIED.)CURVE()GEOMETRIC_REPRESENTATION_ITEM()"
          "RATIONAL_B_SPLINE_CURVE((1.,0.804737854124365,0.804737854124365,1.))REPRESENTATION_ITEM(''))",
          points[0], points[1], points[2], points[3]);
    } else {
      const long vec = w.Emit("VECTOR('',#%ld,1.)", dx);
      curve = w.Emit("LINE('',#%ld,#%ld)", points[a], vec);
    }
    edges[k] = w.Emit("EDGE_CURVE('',#%ld,#%ld,#%ld,.T.)", vertices[a], vertices[b], curve);
  }
  std::string faces;
  for (int f = 0; f < 6; ++f) {
    // Face f takes edges 2f and 2f + 1, so face 0 has 0 and 1, and face 5 has 10 and 11.
    const long o1 = w.Emit("ORIENTED_EDGE('',*,*,#%ld,.T.)", edges[(2 * f) % 12]);
    const long o2 = w.Emit("ORIENTED_EDGE('',*,*,#%ld,.F.)", edges[(2 * f + 1) % 12]);
    const long loop = w.Emit("EDGE_LOOP('',(#%ld,#%ld))", o1, o2);
    const long bound = w.Emit("FACE_OUTER_BOUND('',#%ld,.T.)", loop);
    const long place = w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,#%ld)", points[f], dz, dx);
    const long plane = w.Emit("PLANE('',#%ld)", place);
    // Both formats must take the same arguments in the same order, since one call serves both.
    // With lookalikes, face 0 of seed 1 is named "face 0;#1=".
    const long face = w.Emit(lookalikes ? "ADVANCED_FACE('face %d;#%ld=',(#%ld),#%ld,.T.)"
                                        : "ADVANCED_FACE('face %d of part %ld',(#%ld),#%ld,.T.)",
                             f, seed, bound, plane);
    faces += (faces.empty() ? "#" : ",#") + std::to_string(face);
  }
  const long shell = w.Emit("CLOSED_SHELL('',(%s))", faces.c_str());
  const long solid = w.Emit("MANIFOLD_SOLID_BREP('solid %ld',#%ld)", seed, shell);
  const long origin = w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,#%ld)", points[0], dz, dx);
  // The caller needs this id to tie the geometry to its product.
  return w.Emit("ADVANCED_BREP_SHAPE_REPRESENTATION('',(#%ld,#%ld),#%ld)", origin, solid, context);
}
}  // namespace

int main(int argc, char** argv) {
  // --lookalikes: long descriptions, face names and a comment per part hold text that looks like instance
  // boundaries, so that about a fifth of the file's bytes would mislead a reader cutting it blindly.
  const bool lookalikes = argc > 1 && !std::strcmp(argv[1], "--lookalikes");
  // Dropping the flag leaves the path in argv[1] and the size in argv[2] in both forms of the
  // call.
  if (lookalikes) {
    ++argv;
    --argc;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s [--lookalikes] OUTPUT.stp MEGABYTES\n", argv[0]);
    return 2;
  }
  // Text that is not a number gives 0, which OpenGenerated refuses like any size not above 0.
  const double megabytes = std::atof(argv[2]);
  std::FILE* out = bench::OpenGenerated(argv[1], megabytes, "generated load benchmark", "bench.stp",
                                        "AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }");
  if (!out) return 1;
  bench::Writer w(out);
  const long app = w.Emit("APPLICATION_CONTEXT('core data for automotive mechanical design processes')");
  const long mm = w.Emit("(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))");
  const long rad = w.Emit("(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.))");
  const long sr = w.Emit("(NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT())");
  const long unc = w.Emit("UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#%ld,'distance_accuracy_value','confusion accuracy')", mm);
  const long context = w.Emit(
      "(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#%ld))GLOBAL_UNIT_ASSIGNED_CONTEXT("
      "(#%ld,#%ld,#%ld))REPRESENTATION_CONTEXT('Context #1','3D Context with UNIT and UNCERTAINTY'))",
      unc, mm, rad, sr);
  const long pcontext = w.Emit("PRODUCT_CONTEXT('',#%ld,'mechanical')", app);
  const long dcontext = w.Emit("PRODUCT_DEFINITION_CONTEXT('part definition',#%ld,'design')", app);
  const std::string note = lookalikes ? BoundaryLookalikes(2000, true) : std::string(400, 'n');
  // Stays empty without the flag, so the fputs after each part then writes nothing.
  const std::string comment = lookalikes ? "/*" + BoundaryLookalikes(200, false) + "*/\n" : std::string();
  const long target = static_cast<long>(megabytes * 1024 * 1024);
  long assembly = 0;
  // The size is tested only between parts, so the last part is always complete and the file ends
  // somewhat above the target.
  for (long seed = 1; std::ftell(out) < target; ++seed) {
    const long rep = WritePart(w, seed, context, lookalikes);
    std::fputs(comment.c_str(), out);
    const long product = w.Emit("PRODUCT('part-%ld','Part %ld with a long description: %s','',(#%ld))", seed, seed,
                                note.c_str(), pcontext);
    const long formation = w.Emit("PRODUCT_DEFINITION_FORMATION('','',#%ld)", product);
    const long definition = w.Emit("PRODUCT_DEFINITION('design','',#%ld,#%ld)", formation, dcontext);
    const long shape = w.Emit("PRODUCT_DEFINITION_SHAPE('','',#%ld)", definition);
    w.Emit("SHAPE_DEFINITION_REPRESENTATION(#%ld,#%ld)", shape, rep);
    // Ids start at 1, so 0 means no assembly yet. The first part becomes the parent of all later
    // ones and gets no occurrence itself: three parts give two occurrences.
    if (!assembly) {
      assembly = definition;
      continue;
    }
    w.Emit("NEXT_ASSEMBLY_USAGE_OCCURRENCE('%ld','occurrence','',#%ld,#%ld,$)", seed, assembly, definition);
  }
  const bool ok = bench::CloseGenerated(out);
  // Id() reads only the counter, so it may be called after the file is closed. Ids run from 1
  // without gaps, which makes the last one the instance count.
  std::printf("%s: %ld instances\n", argv[1], w.Id());
  return ok ? 0 : 1;
}
