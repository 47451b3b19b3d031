// Writes a large valid AP214 assembly of drilled blocks: each part one solid of 7 faces, 15 edges, 10 vertices,
// placed in the assembly on a grid. The top face of each block lies on a B-spline surface and its two edges
// along x are cubic B-spline curves, so that every part carries free-form geometry as real parts do. With
// "colours", every face has a styled item of one of eight shared colours. With "pmi", every part has a context of
// its own and a draughting model in it: one tessellated dimension on an annotation plane, tied to the top face.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GeneratorSupport.h"

namespace {

using bench::Writer;

// "#id", the text of a reference.
std::string Ref(long id) {
  // Room for '#', the 20 characters of the longest 64-bit long and the final zero.
  char text[32];
  std::snprintf(text, sizeof text, "#%ld", id);
  return text;
}

// Ids of the entities written once and referred to by every block. main zeroes it first, so a
// style id of 0 reliably means that the option was not given.
struct Context {
  long context, dx, dy, dz, origin;
  long styles[8];  // the shared style assignments of the coloured faces; 0 without colours
  long curveStyle;        // the style assignment of the dimensions' curves; 0 without PMI
  std::string contextOf;  // with PMI, the context partials of every part's own context
};

// What a block leaves for its part's PMI.
struct Block {
  // Here context is the one the block was really written in: the part's own with PMI, the shared
  // one otherwise. The draughting model has to be put in the same one.
  long representation, context, topFace;
  double length, width, height;
};

// A block L x W x H drilled through along z at its centre; faces outward, loops counter-clockwise.
Block WriteBlock(Writer& w, const Context& c, long seed) {
  // The text goes through "%s" so that it is not itself read as a format. Each call writes a new
  // entity, which gives every part a separate context over the same units.
  const long context = c.curveStyle ? w.Emit("%s", c.contextOf.c_str()) : c.context;
  // The sizes vary with the seed and repeat every 210 blocks; seed 10 gives 43 x 30 x 11 with r =
  // 4. The radius is at most 5 and the half width at least 15, so the hole stays clear of the
  // sides.
  const double L = 40.0 + seed % 7, W = 30.0 + seed % 5, H = 10.0 + seed % 3, r = 4.0 + seed % 2;
  long corner[2][2][2], vertex[2][2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        // Each index picks the low (0) or high (1) end along x, y and z: corner[1][0][1] is at (L,
        // 0, H).
        corner[i][j][k] = w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,%.15g))", i * L, j * W, k * H);
        vertex[i][j][k] = w.Emit("VERTEX_POINT('',#%ld)", corner[i][j][k]);
      }
  const double size[3] = {L, W, H};
  const long axes[3] = {c.dx, c.dy, c.dz};
  // edge[axis][a][b]: along axis from the corner whose other two coordinates are a and b (in axis order).
  long edge[3][2][2];
  for (int axis = 0; axis < 3; ++axis)
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        int lo[3], hi[3];
        // The other two axes follow cyclically, and use() must index the same way. For axis 1, a
        // is the z end and b the x end, so edge[1][1][0] runs from corner (0,0,1) to (0,1,1).
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        lo[axis] = 0, hi[axis] = 1, lo[u] = hi[u] = a, lo[v] = hi[v] = b;
        long curve;
        // For axis 0, b is the z end, so this picks the two x edges at z = H, the ones that border
        // the B-spline face.
        if (axis == 0 && b == 1) {
          // A cubic B-spline on four points of the top edge along x.
          long p[4];
          // The end points are the corners' own, so the curve ends exactly at the edge's vertices.
          // The inner ones divide the edge evenly (14 and 28 for L = 42), which keeps the curve
          // straight and its parameter equal to x.
          for (int k = 0; k < 4; ++k)
            p[k] = k == 0 ? corner[0][a][1]
                   : k == 3 ? corner[1][a][1]
                            : w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,%.15g))", L * k / 3.0, a * W, H);
          curve = w.Emit(
              "B_SPLINE_CURVE_WITH_KNOTS('',3,(#%ld,#%ld,#%ld,#%ld),.POLYLINE_FORM.,.F.,.F.,(4,4),(0.,%.15g),"
              ".UNSPECIFIED.)",
              p[0], p[1], p[2], p[3], L);
        } else {
          // The vector is as long as the edge, so the line's parameter runs from 0 to 1 between
          // the vertices.
          const long vec = w.Emit("VECTOR('',#%ld,%.15g)", axes[axis], size[axis]);
          curve = w.Emit("LINE('',#%ld,#%ld)", corner[lo[0]][lo[1]][lo[2]], vec);
        }
        // Every edge is stored from its low corner to its high one; use() relies on this to choose
        // the orientation.
        edge[axis][a][b] = w.Emit("EDGE_CURVE('',#%ld,#%ld,#%ld,.T.)", vertex[lo[0]][lo[1]][lo[2]],
                                  vertex[hi[0]][hi[1]][hi[2]], curve);
      }
  // The use of the edge from corner p to corner q (they differ in one coordinate).
  auto use = [&](const int p[3], const int q[3]) {
    // Ends only because p and q differ in a coordinate; two equal corners would run it past the
    // arrays.
    int axis = 0;
    while (p[axis] == q[axis]) ++axis;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Going from (1,1,0) to (1,0,0) finds axis 1, takes edge[1][0][1] and writes .F., as y falls
    // while the edge was stored with y rising.
    return w.Emit("ORIENTED_EDGE('',*,*,#%ld,%s)", edge[axis][p[u]][p[v]], p[axis] < q[axis] ? ".T." : ".F.");
  };
  const double cx = L / 2, cy = W / 2;
  // The hole's two vertices lie at cx + r because the circles' placements have x as reference
  // direction: each circle starts there, and the seam joins the two starts.
  const long hb = w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,0.))", cx + r, cy);
  const long ht = w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,%.15g))", cx + r, cy, H);
  const long vb = w.Emit("VERTEX_POINT('',#%ld)", hb), vt = w.Emit("VERTEX_POINT('',#%ld)", ht);
  const long cb = w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,0.))", cx, cy);
  const long ct = w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,%.15g))", cx, cy, H);
  const long pb = w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,#%ld)", cb, c.dz, c.dx);
  const long pt = w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,#%ld)", ct, c.dz, c.dx);
  const long circleB = w.Emit("CIRCLE('',#%ld,%.15g)", pb, r), circleT = w.Emit("CIRCLE('',#%ld,%.15g)", pt, r);
  // A full circle is one closed edge, with the same vertex at both ends.
  const long eb = w.Emit("EDGE_CURVE('',#%ld,#%ld,#%ld,.T.)", vb, vb, circleB);
  const long et = w.Emit("EDGE_CURVE('',#%ld,#%ld,#%ld,.T.)", vt, vt, circleT);
  const long seamVec = w.Emit("VECTOR('',#%ld,%.15g)", c.dz, H);
  const long seamLine = w.Emit("LINE('',#%ld,#%ld)", hb, seamVec);
  const long seam = w.Emit("EDGE_CURVE('',#%ld,#%ld,#%ld,.T.)", vb, vt, seamLine);

  std::string faces, styled;
  long lastFace = 0;
  // Writes a face and adds it to the shell's list, and with colours also writes its styled item.
  // It leaves the id in lastFace, which the next call overwrites.
  auto face = [&](const std::string& bounds, long surface, bool sense) {
    const long f = lastFace = w.Emit("ADVANCED_FACE('',(%s),#%ld,%s)", bounds.c_str(), surface, sense ? ".T." : ".F.");
    if (!faces.empty()) faces += ',';
    faces += Ref(f);
    if (!c.styles[0]) return;
    if (!styled.empty()) styled += ',';
    // The colour follows from the seed and the face's entity id: seed 1 and face 100 give 101 % 8
    // = 5.
    styled += Ref(w.Emit("STYLED_ITEM('',(#%ld),#%ld)", c.styles[(seed + f) % 8], f));
  };
  // Takes four corners in order and closes the loop from the last back to the first. Neighbouring
  // corners must share an edge of the block, or use() would pick a wrong one.
  auto loop = [&](const int (*corners)[3]) {
    long uses[4];
    for (int k = 0; k < 4; ++k) uses[k] = use(corners[k], corners[(k + 1) % 4]);
    const long l = w.Emit("EDGE_LOOP('',(#%ld,#%ld,#%ld,#%ld))", uses[0], uses[1], uses[2], uses[3]);
    return Ref(w.Emit("FACE_OUTER_BOUND('',#%ld,.T.)", l));
  };
  // The normal must point out of the block, since the planar faces are written with sense .T.; the
  // reference direction is left out as $.
  auto plane = [&](double x, double y, double z, long normal) {
    const long p = w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,%.15g))", x, y, z);
    return w.Emit("PLANE('',#%ld)", w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,$)", p, normal));
  };
  const long minusX = w.Emit("DIRECTION('',(-1.,0.,0.))"), minusY = w.Emit("DIRECTION('',(0.,-1.,0.))");
  const long minusZ = w.Emit("DIRECTION('',(0.,0.,-1.))");
  // Each list runs counter-clockwise seen from outside, so the bottom looks clockwise from above.
  // Two faces that share an edge therefore cross it in opposite directions, as a closed shell
  // requires: the bottom goes from (0,0,0) to (0,1,0), the left face back. A list changed alone
  // breaks this.
  const int bottom[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  const int top[4][3] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int front[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  const int back[4][3] = {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
  const int left[4][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}};
  const int right[4][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}};
  // The text starts with a comma because it is appended to the outer bound. Both circles run
  // counter-clockwise seen from above, while a hole has to run clockwise seen from outside: the
  // bottom, seen from below, takes its circle forward and the top reversed.
  auto hole = [&](long circle, bool along) {
    const long u = w.Emit("ORIENTED_EDGE('',*,*,#%ld,%s)", circle, along ? ".T." : ".F.");
    std::string bound = ",";
    bound += Ref(w.Emit("FACE_BOUND('',#%ld,.T.)", w.Emit("EDGE_LOOP('',(#%ld))", u)));
    return bound;
  };
  face(loop(bottom) + hole(eb, true), plane(0, 0, 0, minusZ), true);
  // The top face on a B-spline surface of degree 3 in x and 1 in y, the plane z = H.
  std::string grid;
  // Builds four rows along x of two points along y, as "(#a,#b),(#c,#d),...": the outer list goes
  // with degree 3 and the inner with degree 1.
  for (int i = 0; i < 4; ++i) {
    grid += i ? ",(" : "(";
    for (int j = 0; j < 2; ++j) {
      if (j) grid += ',';
      grid += Ref(w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,%.15g))", L * i / 3.0, j * W, H));
    }
    grid += ')';
  }
  // The multiplicities in each direction must add up to points + degree + 1: 4 + 4 = 4 + 3 + 1 in
  // x and 2 + 2 = 2 + 1 + 1 in y. With x first and y second the surface normal is +z, so the face
  // keeps sense .T.
  const long topSurface = w.Emit(
      "B_SPLINE_SURFACE_WITH_KNOTS('',3,1,(%s),.PLANE_SURF.,.F.,.F.,.F.,(4,4),(2,2),(0.,%.15g),(0.,%.15g),"
      ".UNSPECIFIED.)",
      grid.c_str(), L, W);
  face(loop(top) + hole(et, false), topSurface, true);
  // Has to be read before the next face is written.
  const long topFace = lastFace;
  face(loop(front), plane(0, 0, 0, minusY), true);
  face(loop(back), plane(0, W, 0, c.dy), true);
  face(loop(left), plane(0, 0, 0, minusX), true);
  face(loop(right), plane(L, 0, 0, c.dx), true);
  // A cylinder's normal points away from its axis, here into the material, so its face is written
  // with sense .F. to make it face the hole.
  const long cylinder = w.Emit("CYLINDRICAL_SURFACE('',#%ld,%.15g)", pb, r);
  // The wall is one loop that goes round the bottom circle, up the seam, round the top circle and
  // down the seam again. Each circle is used the opposite way to its use in the flat face, and the
  // seam once each way.
  const long u1 = w.Emit("ORIENTED_EDGE('',*,*,#%ld,.F.)", eb), u2 = w.Emit("ORIENTED_EDGE('',*,*,#%ld,.T.)", seam);
  const long u3 = w.Emit("ORIENTED_EDGE('',*,*,#%ld,.T.)", et), u4 = w.Emit("ORIENTED_EDGE('',*,*,#%ld,.F.)", seam);
  const long side = w.Emit("EDGE_LOOP('',(#%ld,#%ld,#%ld,#%ld))", u1, u2, u3, u4);
  face(Ref(w.Emit("FACE_OUTER_BOUND('',#%ld,.T.)", side)), cylinder, false);
  const long shell = w.Emit("CLOSED_SHELL('',(%s))", faces.c_str());
  const long solid = w.Emit("MANIFOLD_SOLID_BREP('block %ld',#%ld)", seed, shell);
  if (c.styles[0])
    w.Emit("MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(%s),#%ld)", styled.c_str(), context);
  // The origin placement is listed beside the solid because main's transformation names it as the
  // part's side of the placing.
  const long rep =
      w.Emit("ADVANCED_BREP_SHAPE_REPRESENTATION('block %ld',(#%ld,#%ld),#%ld)", seed, c.origin, solid, context);
  return {rep, context, topFace, L, W, H};
}

// A linear dimension of the block's length drawn above its top face: a tessellated curve set in a callout on an
// annotation plane of the part's draughting model, tied to the top face through a shape aspect.
void WritePmi(Writer& w, const Context& c, const Block& b, long shape, long seed) {
  const double z = b.height, y = b.width / 2;
  // Points 1 and 2 are the ends of the length at mid width, 3 and 4 the same ends moved 5 along y.
  // The curves name them counting from 1: (1,2) spans the length, (1,3) and (2,4) are the short
  // legs.
  const long coordinates =
      w.Emit("COORDINATES_LIST('',4,((0.,%.15g,%.15g),(%.15g,%.15g,%.15g),(0.,%.15g,%.15g),(%.15g,%.15g,%.15g)))", y, z,
             b.length, y, z, y + 5, z, b.length, y + 5, z);
  const long curves = w.Emit("TESSELLATED_CURVE_SET('',#%ld,((1,2),(1,3),(2,4)))", coordinates);
  const long set = w.Emit("TESSELLATED_GEOMETRIC_SET('linear dimension',(#%ld))", curves);
  const long occurrence = w.Emit("TESSELLATED_ANNOTATION_OCCURRENCE('',(#%ld),#%ld)", c.curveStyle, set);
  const long callout = w.Emit("DRAUGHTING_CALLOUT('length %ld',(#%ld))", seed, occurrence);
  const long at = w.Emit("CARTESIAN_POINT('',(0.,0.,%.15g))", z);
  const long plane = w.Emit("PLANE('',#%ld)", w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,#%ld)", at, c.dz, c.dx));
  const long annotationPlane = w.Emit("ANNOTATION_PLANE('',(#%ld),#%ld,(#%ld))", c.curveStyle, plane, callout);
  const long draughting = w.Emit("DRAUGHTING_MODEL('',(#%ld),#%ld)", annotationPlane, b.context);
  // The aspect is the link between drawing and geometry: the usage below ties it to the top face
  // within the part's representation, the association ties it to the callout in the draughting
  // model.
  const long aspect = w.Emit("SHAPE_ASPECT('top %ld','',#%ld,.T.)", seed, shape);
  w.Emit("GEOMETRIC_ITEM_SPECIFIC_USAGE('','',#%ld,#%ld,#%ld)", aspect, b.representation, b.topFace);
  w.Emit("DRAUGHTING_MODEL_ITEM_ASSOCIATION('','',#%ld,#%ld,#%ld)", aspect, draughting, callout);
}

}  // namespace

int main(int argc, char** argv) {
  bool colours = false, pmi = false;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    colours = colours || option == "colours";
    pmi = pmi || option == "pmi";
    // An unknown option sets argc to 0, which both ends this loop and leads to the usage message
    // below.
    if (option != "colours" && option != "pmi") argc = 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.stp MEGABYTES [colours] [pmi]\n", argv[0]);
    return 2;
  }
  const double megabytes = std::atof(argv[2]);
  // Tessellated annotations need the schema that has them.
  std::FILE* out = bench::OpenGenerated(argv[1], megabytes, "generated assembly of drilled blocks", "solids.stp",
                                        pmi ? "AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }"
                                            : "AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }");
  if (!out) return 1;
  bench::Writer w(out);
  const long app = w.Emit("APPLICATION_CONTEXT('core data for automotive mechanical design processes')");
  const long mm = w.Emit("(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))");
  const long rad = w.Emit("(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.))");
  const long sr = w.Emit("(NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT())");
  const long unc = w.Emit("UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#%ld,'distance_accuracy_value','')", mm);
  // The zeroes matter: WriteBlock tests styles[0] and curveStyle to learn which options are on.
  Context c{};
  c.context = w.Emit(
      "(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#%ld))GLOBAL_UNIT_ASSIGNED_CONTEXT("
      "(#%ld,#%ld,#%ld))REPRESENTATION_CONTEXT('',''))",
      unc, mm, rad, sr);
  c.dx = w.Emit("DIRECTION('',(1.,0.,0.))");
  c.dy = w.Emit("DIRECTION('',(0.,1.,0.))");
  c.dz = w.Emit("DIRECTION('',(0.,0.,1.))");
  const long zero = w.Emit("CARTESIAN_POINT('',(0.,0.,0.))");
  c.origin = w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,#%ld)", zero, c.dz, c.dx);
  // Without colours the loop does not run at all. With them red rises and green falls by an
  // eighth, from (0, 1, 0.5) to (0.875, 0.125, 0.5).
  for (int k = 0; colours && k < 8; ++k) {
    const long rgb = w.Emit("COLOUR_RGB('',%.3f,%.3f,0.5)", k / 8.0, 1 - k / 8.0);
    const long fill = w.Emit("FILL_AREA_STYLE('',(#%ld))", w.Emit("FILL_AREA_STYLE_COLOUR('',#%ld)", rgb));
    const long side = w.Emit("SURFACE_SIDE_STYLE('',(#%ld))", w.Emit("SURFACE_STYLE_FILL_AREA(#%ld)", fill));
    c.styles[k] = w.Emit("PRESENTATION_STYLE_ASSIGNMENT((#%ld))", w.Emit("SURFACE_STYLE_USAGE(.BOTH.,#%ld)", side));
  }
  if (pmi) {
    const long font = w.Emit("DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous')");
    const long blue = w.Emit("COLOUR_RGB('',0.,0.,1.)");
    const long curve = w.Emit("CURVE_STYLE('',#%ld,POSITIVE_LENGTH_MEASURE(0.35),#%ld)", font, blue);
    c.curveStyle = w.Emit("PRESENTATION_STYLE_ASSIGNMENT((#%ld))", curve);
    // Kept as text, not written here: WriteBlock emits it once per part. The units and the
    // uncertainty it names are the shared ones.
    c.contextOf = "(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((" + Ref(unc) +
                  "))GLOBAL_UNIT_ASSIGNED_CONTEXT((" + Ref(mm) + "," + Ref(rad) + "," + Ref(sr) +
                  "))REPRESENTATION_CONTEXT('',''))";
  }
  const long pcontext = w.Emit("PRODUCT_CONTEXT('',#%ld,'mechanical')", app);
  const long dcontext = w.Emit("PRODUCT_DEFINITION_CONTEXT('part definition',#%ld,'design')", app);
  // Returns the id of the product definition, which is what shapes and usages refer to. The name
  // goes between quotes as it is, so it must not contain one.
  auto product = [&](const std::string& name) {
    const long p = w.Emit("PRODUCT('%s','%s','',(#%ld))", name.c_str(), name.c_str(), pcontext);
    const long f = w.Emit("PRODUCT_DEFINITION_FORMATION('','',#%ld)", p);
    return w.Emit("PRODUCT_DEFINITION('design','',#%ld,#%ld)", f, dcontext);
  };
  const long assembly = product("assembly");
  const long assemblyRep = w.Emit("SHAPE_REPRESENTATION('assembly',(#%ld),#%ld)", c.origin, c.context);
  w.Emit("SHAPE_DEFINITION_REPRESENTATION(#%ld,#%ld)", w.Emit("PRODUCT_DEFINITION_SHAPE('','',#%ld)", assembly),
         assemblyRep);
  // A MEGABYTES of 0, or one that is no number, gives a target already passed, so the file holds
  // the assembly without parts.
  const long target = static_cast<long>(megabytes * 1024 * 1024);
  long seed = 1;
  // The size is checked before each block, never within one, so the last part is written whole and
  // the file ends somewhat past the target.
  for (; std::ftell(out) < target; ++seed) {
    const Block block = WriteBlock(w, c, seed);
    const long rep = block.representation;
    char name[32];
    std::snprintf(name, sizeof name, "block-%ld", seed);
    const long part = product(name);
    const long shape = w.Emit("PRODUCT_DEFINITION_SHAPE('','',#%ld)", part);
    w.Emit("SHAPE_DEFINITION_REPRESENTATION(#%ld,#%ld)", shape, rep);
    if (pmi) WritePmi(w, c, block, shape, seed);
    const long nauo =
        w.Emit("NEXT_ASSEMBLY_USAGE_OCCURRENCE('%ld','block','',#%ld,#%ld,$)", seed, assembly, part);
    // Rows of 100 along x: seed 99 is at (5940, 0), seed 100 at (0, 50) and seed 250 at (3000,
    // 100). The steps exceed the largest block, 46 x 34, so neighbours do not touch.
    const long at = w.Emit("CARTESIAN_POINT('',(%.15g,%.15g,0.))", 60.0 * (seed % 100), 50.0 * (seed / 100));
    const long placed = w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,#%ld)", at, c.dz, c.dx);
    const long transform = w.Emit("ITEM_DEFINED_TRANSFORMATION('','',#%ld,#%ld)", c.origin, placed);
    // The part comes first and the assembly second, in step with the transformation, which goes
    // from the part's origin to its place on the grid.
    const long relation = w.Emit(
        "(REPRESENTATION_RELATIONSHIP('','',#%ld,#%ld)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#%ld)"
        "SHAPE_REPRESENTATION_RELATIONSHIP())",
        rep, assemblyRep, transform);
    w.Emit("CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#%ld,#%ld)", relation,
           w.Emit("PRODUCT_DEFINITION_SHAPE('','',#%ld)", nauo));
  }
  const bool ok = bench::CloseGenerated(out);
  // seed is already the next, unused number, hence the - 1. The line is printed even when closing
  // failed; only the exit code tells.
  std::printf("%s: %ld instances, %ld solids\n", argv[1], w.Id(), seed - 1);
  return ok ? 0 : 1;
}
