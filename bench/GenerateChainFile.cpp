// Writes an AP214 chain of assemblies: product 0 holds product 1, which holds product 2, and so on down to the
// part at the end, every occurrence placed by the identity. Its cost is all product structure, no geometry.
#include <cstdio>
#include <cstdlib>

#include "GeneratorSupport.h"

// Emits the contexts and the one placement that every product shares, then writes the products
// from the root down, each pass after the first also hanging its product under that of the pass
// before. The ids that Emit returns are what ties the entities together, and two of them are
// carried from pass to pass. LEVELS counts usages, so there is one product more: 10 levels give 9
// + 11 * 6 + 10 * 5 = 125 entities.
int main(int argc, char** argv) {
  // atol gives 0 for text that is no number, so a wrong argument count, a word, zero and a
  // negative number all end in the usage message.
  const long levels = argc == 3 ? std::atol(argv[2]) : 0;
  if (levels <= 0) {
    std::fprintf(stderr, "usage: %s OUTPUT.stp LEVELS\n", argv[0]);
    return 2;
  }
  std::FILE* out = bench::OpenGenerated(argv[1], 1.0, "generated chain of assemblies", "chain.stp",
                                        "AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }");
  if (!out) return 1;
  bench::Writer w(out);
  const long application = w.Emit("APPLICATION_CONTEXT('')");
  const long productContext = w.Emit("PRODUCT_CONTEXT('',#%ld,'')", application);
  const long definitionContext = w.Emit("PRODUCT_DEFINITION_CONTEXT('',#%ld,'')", application);
  const long unit = w.Emit("(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))");
  const long context = w.Emit(
      "(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNIT_ASSIGNED_CONTEXT((#%ld))REPRESENTATION_CONTEXT('',''))", unit);
  const long origin = w.Emit("CARTESIAN_POINT('',(0.,0.,0.))");
  const long z = w.Emit("DIRECTION('',(0.,0.,1.))");
  const long x = w.Emit("DIRECTION('',(1.,0.,0.))");
  const long axes = w.Emit("AXIS2_PLACEMENT_3D('',#%ld,#%ld,#%ld)", origin, z, x);
  long parentDefinition = 0, parentShape = 0;
  for (long i = 0; i <= levels; ++i) {
    const long product = w.Emit("PRODUCT('P%ld','','',(#%ld))", i, productContext);
    const long formation = w.Emit("PRODUCT_DEFINITION_FORMATION('','',#%ld)", product);
    const long definition = w.Emit("PRODUCT_DEFINITION('','',#%ld,#%ld)", formation, definitionContext);
    const long definitionShape = w.Emit("PRODUCT_DEFINITION_SHAPE('','',#%ld)", definition);
    // The id is taken before the entity is written: the next line already refers to it, and the
    // fprintf below then writes the entity under it by hand.
    const long shape = w.Next();
    w.Emit("SHAPE_DEFINITION_REPRESENTATION(#%ld,#%ld)", definitionShape, shape);
    std::fprintf(out, "#%ld=SHAPE_REPRESENTATION('',(#%ld),#%ld);\n", shape, axes, context);
    if (i > 0) {
      const long usage =
          w.Emit("NEXT_ASSEMBLY_USAGE_OCCURRENCE('U%ld','','',#%ld,#%ld,$)", i, parentDefinition, definition);
      const long usageShape = w.Emit("PRODUCT_DEFINITION_SHAPE('','',#%ld)", usage);
      const long transformation = w.Emit("ITEM_DEFINED_TRANSFORMATION('','',#%ld,#%ld)", axes, axes);
      // The child's shape comes first and the parent's second, matching the order of the two
      // placements in the transformation.
      const long relationship = w.Emit(
          "(REPRESENTATION_RELATIONSHIP('','',#%ld,#%ld)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#%ld)"
          "SHAPE_REPRESENTATION_RELATIONSHIP())",
          shape, parentShape, transformation);
      w.Emit("CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#%ld,#%ld)", relationship, usageShape);
    }
    parentDefinition = definition;
    parentShape = shape;
  }
  if (!bench::CloseGenerated(out)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %ld levels, %ld instances\n", argv[1], levels, w.Id());
  return 0;
}
