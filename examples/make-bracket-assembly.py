#!/usr/bin/env python3
"""Writes examples/bracket-assembly.stp, the bundled sample: a plate, two pins and a clamp bar as exact solids.

python3 examples/make-bracket-assembly.py > examples/bracket-assembly.stp

The product structure (#1 to #97) is written as it stands; the solids, their colours, a layer and a user attribute
follow, numbered from #100. Measures, in mm, that the sample's users can check by hand:
  PLATE  box 100 x 60 x 5          volume 30000         area 13600
  PIN    cylinder r 4, height 20   volume 320 pi        area 192 pi
  CLAMP  box 10 x 70 x 5           volume 3500          area 2200
"""

STRUCTURE = """\
ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('Ravelin sample: a bracket assembly of three solid parts, four placed instances'),'2;1');
FILE_NAME('bracket-assembly.stp','2026-12-27T12:00:00',('Ravelin'),('Ravelin'),'examples/make-bracket-assembly.py','Ravelin examples','');
FILE_SCHEMA(('AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }'));
ENDSEC;
DATA;
/* Units and contexts shared by every representation: millimetre, radian, steradian. */
#1=APPLICATION_CONTEXT('managed model based 3d engineering');
#2=APPLICATION_PROTOCOL_DEFINITION('international standard','ap242_managed_model_based_3d_engineering',2014,#1);
#3=PRODUCT_CONTEXT('',#1,'mechanical');
#4=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');
#5=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));
#6=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));
#7=(NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT());
#8=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-05),#5,'distance_accuracy_value','confusion accuracy');
#9=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#8))GLOBAL_UNIT_ASSIGNED_CONTEXT((#5,#6,#7))REPRESENTATION_CONTEXT('Context3D','3D Context with 1e-05 mm uncertainty'));
#10=CARTESIAN_POINT('',(0.,0.,0.));
#11=DIRECTION('',(0.,0.,1.));
#12=DIRECTION('',(1.,0.,0.));
#13=AXIS2_PLACEMENT_3D('origin',#10,#11,#12);
#14=DIRECTION('',(0.,1.,0.));
#15=DIRECTION('',(-1.,0.,0.));
#16=DIRECTION('',(0.,-1.,0.));
#17=DIRECTION('',(0.,0.,-1.));
/* The assembly. */
#20=PRODUCT('BRACKET_ASM','Bracket assembly','Sample assembly',(#3));
#21=PRODUCT_DEFINITION_FORMATION('A','',#20);
#22=PRODUCT_DEFINITION('design','',#21,#4);
#23=PRODUCT_DEFINITION_SHAPE('','',#22);
#24=SHAPE_REPRESENTATION('BRACKET_ASM',(#13,#60,#70,#80,#90),#9);
#25=SHAPE_DEFINITION_REPRESENTATION(#23,#24);
#26=PRODUCT_RELATED_PRODUCT_CATEGORY('part',$,(#20,#30,#40,#50));
/* Part PLATE. */
#30=PRODUCT('PLATE','Base plate','Steel plate 100 x 60 x 5',(#3));
#31=PRODUCT_DEFINITION_FORMATION('B','',#30);
#32=PRODUCT_DEFINITION('design','',#31,#4);
#33=PRODUCT_DEFINITION_SHAPE('','',#32);
#34=SHAPE_REPRESENTATION('PLATE',(#13),#9);
#35=SHAPE_DEFINITION_REPRESENTATION(#33,#34);
/* Part PIN. */
#40=PRODUCT('PIN','Locating pin','Pin 8 x 20',(#3));
#41=PRODUCT_DEFINITION_FORMATION('A','',#40);
#42=PRODUCT_DEFINITION('design','',#41,#4);
#43=PRODUCT_DEFINITION_SHAPE('','',#42);
#44=SHAPE_REPRESENTATION('PIN',(#13),#9);
#45=SHAPE_DEFINITION_REPRESENTATION(#43,#44);
/* Part CLAMP. */
#50=PRODUCT('CLAMP','Clamp','Clamp bar 10 x 70 x 5, turned a quarter about Z',(#3));
#51=PRODUCT_DEFINITION_FORMATION('C','',#50);
#52=PRODUCT_DEFINITION('design','',#51,#4);
#53=PRODUCT_DEFINITION_SHAPE('','',#52);
#54=SHAPE_REPRESENTATION('CLAMP',(#13),#9);
#55=SHAPE_DEFINITION_REPRESENTATION(#53,#54);
/* PLATE at the assembly origin. */
#60=AXIS2_PLACEMENT_3D('PLATE.1',#61,#11,#12);
#61=CARTESIAN_POINT('',(0.,0.,0.));
#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('PLATE.1','Plate','',#22,#32,$);
#63=PRODUCT_DEFINITION_SHAPE('','',#62);
#64=ITEM_DEFINED_TRANSFORMATION('','',#13,#60);
#65=(REPRESENTATION_RELATIONSHIP('','',#34,#24)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#64)SHAPE_REPRESENTATION_RELATIONSHIP());
#66=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#65,#63);
/* The pins stand on the plate. */
#70=AXIS2_PLACEMENT_3D('PIN.1',#71,#11,#12);
#71=CARTESIAN_POINT('',(20.,15.,5.));
#72=NEXT_ASSEMBLY_USAGE_OCCURRENCE('PIN.1','Pin left','',#22,#42,$);
#73=PRODUCT_DEFINITION_SHAPE('','',#72);
#74=ITEM_DEFINED_TRANSFORMATION('','',#13,#70);
#75=(REPRESENTATION_RELATIONSHIP('','',#44,#24)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#74)SHAPE_REPRESENTATION_RELATIONSHIP());
#76=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#75,#73);
#80=AXIS2_PLACEMENT_3D('PIN.2',#81,#11,#12);
#81=CARTESIAN_POINT('',(80.,15.,5.));
#82=NEXT_ASSEMBLY_USAGE_OCCURRENCE('PIN.2','Pin right','',#22,#42,$);
#83=PRODUCT_DEFINITION_SHAPE('','',#82);
#84=ITEM_DEFINED_TRANSFORMATION('','',#13,#80);
#85=(REPRESENTATION_RELATIONSHIP('','',#44,#24)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#84)SHAPE_REPRESENTATION_RELATIONSHIP());
#86=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#85,#83);
/* CLAMP on the pins' tops, its X axis along the assembly's Y axis. */
#90=AXIS2_PLACEMENT_3D('CLAMP.1',#91,#11,#92);
#91=CARTESIAN_POINT('',(50.,30.,25.));
#92=DIRECTION('',(0.,1.,0.));
#93=NEXT_ASSEMBLY_USAGE_OCCURRENCE('CLAMP.1','Clamp','',#22,#52,$);
#94=PRODUCT_DEFINITION_SHAPE('','',#93);
#95=ITEM_DEFINED_TRANSFORMATION('','',#13,#90);
#96=(REPRESENTATION_RELATIONSHIP('','',#54,#24)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#95)SHAPE_REPRESENTATION_RELATIONSHIP());
#97=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#96,#94);
"""

PLUS_X, PLUS_Y, PLUS_Z, MINUS_X, MINUS_Y, MINUS_Z = 12, 14, 11, 15, 16, 17


class Writer:
    def __init__(self):
        self.lines = []
        self.next = 100

    def add(self, text):
        self.next += 1
        self.lines.append(f"#{self.next - 1}={text};")
        return self.next - 1

    def comment(self, text):
        self.lines.append(f"/* {text} */")

    def jump(self, first):
        assert self.next <= first, f"#{self.next} runs past #{first}"
        self.next = first


def number(v):
    return f"{v:g}." if float(v).is_integer() else f"{v:g}"


def point(w, p):
    return w.add("CARTESIAN_POINT('',(" + ",".join(number(c) for c in p) + "))")


def box(w, name, low, high):
    """A box solid from corner low to corner high: 8 vertices, 12 edges, 6 planar faces, each face bounded
    counter-clockwise seen from outside."""
    corner = {}
    for c in range(2):
        for b in range(2):
            for a in range(2):
                corner[a, b, c] = (high if a else low)[0], (high if b else low)[1], (high if c else low)[2]
    points = {k: point(w, v) for k, v in corner.items()}
    vertices = {k: w.add(f"VERTEX_POINT('',#{points[k]})") for k in corner}
    vectors = [w.add(f"VECTOR('',#{d},1.)") for d in (PLUS_X, PLUS_Y, PLUS_Z)]
    edges = {}  # (axis, start corner) -> edge from that corner one step along the axis
    for axis in range(3):
        for start in corner:
            if start[axis]:
                continue
            end = tuple(1 if i == axis else start[i] for i in range(3))
            line = w.add(f"LINE('',#{points[start]},#{vectors[axis]})")
            edges[axis, start] = w.add(f"EDGE_CURVE('',#{vertices[start]},#{vertices[end]},#{line},.T.)")
    # Each face: its name, outward normal, a corner on it, and its loop as corners in order.
    faces = [
        ("bottom", MINUS_Z, PLUS_X, [(0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0)]),
        ("top", PLUS_Z, PLUS_X, [(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]),
        ("front", MINUS_Y, PLUS_X, [(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)]),
        ("back", PLUS_Y, PLUS_X, [(0, 1, 0), (0, 1, 1), (1, 1, 1), (1, 1, 0)]),
        ("left", MINUS_X, PLUS_Y, [(0, 0, 0), (0, 0, 1), (0, 1, 1), (0, 1, 0)]),
        ("right", PLUS_X, PLUS_Y, [(1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)]),
    ]
    face_ids = {}
    for face, normal, reference, loop in faces:
        used = []
        for start, end in zip(loop, loop[1:] + loop[:1]):
            axis = next(i for i in range(3) if start[i] != end[i])
            forward = end[axis] > start[axis]
            edge = edges[axis, start if forward else end]
            used.append(w.add(f"ORIENTED_EDGE('',*,*,#{edge},{'.T.' if forward else '.F.'})"))
        edge_loop = w.add("EDGE_LOOP('',(" + ",".join(f"#{e}" for e in used) + "))")
        bound = w.add(f"FACE_OUTER_BOUND('',#{edge_loop},.T.)")
        placement = w.add(f"AXIS2_PLACEMENT_3D('',#{points[loop[0]]},#{normal},#{reference})")
        plane = w.add(f"PLANE('',#{placement})")
        face_ids[face] = w.add(f"ADVANCED_FACE('{face}',(#{bound}),#{plane},.T.)")
    shell = w.add("CLOSED_SHELL('',(" + ",".join(f"#{f}" for f in face_ids.values()) + "))")
    return w.add(f"MANIFOLD_SOLID_BREP('{name}',#{shell})"), face_ids


def pin(w, name, radius, height):
    """A cylinder on the Z axis from 0 to height: two circles, one seam line, a side face and two discs."""
    bottom_point = point(w, (radius, 0, 0))
    top_point = point(w, (radius, 0, height))
    bottom_vertex = w.add(f"VERTEX_POINT('',#{bottom_point})")
    top_vertex = w.add(f"VERTEX_POINT('',#{top_point})")
    top_centre = point(w, (0, 0, height))
    top_axes = w.add(f"AXIS2_PLACEMENT_3D('',#{top_centre},#{PLUS_Z},#{PLUS_X})")
    bottom_circle = w.add(f"CIRCLE('',#13,{number(radius)})")
    top_circle = w.add(f"CIRCLE('',#{top_axes},{number(radius)})")
    bottom_edge = w.add(f"EDGE_CURVE('',#{bottom_vertex},#{bottom_vertex},#{bottom_circle},.T.)")
    top_edge = w.add(f"EDGE_CURVE('',#{top_vertex},#{top_vertex},#{top_circle},.T.)")
    seam_vector = w.add(f"VECTOR('',#{PLUS_Z},1.)")
    seam_line = w.add(f"LINE('',#{bottom_point},#{seam_vector})")
    seam = w.add(f"EDGE_CURVE('',#{bottom_vertex},#{top_vertex},#{seam_line},.T.)")
    # The side's loop runs round the bottom, up the seam, back round the top and down the seam.
    side_edges = [w.add(f"ORIENTED_EDGE('',*,*,#{e},{s})")
                  for e, s in ((bottom_edge, ".T."), (seam, ".T."), (top_edge, ".F."), (seam, ".F."))]
    side_loop = w.add("EDGE_LOOP('',(" + ",".join(f"#{e}" for e in side_edges) + "))")
    side_bound = w.add(f"FACE_OUTER_BOUND('',#{side_loop},.T.)")
    cylinder = w.add(f"CYLINDRICAL_SURFACE('',#13,{number(radius)})")
    side = w.add(f"ADVANCED_FACE('side',(#{side_bound}),#{cylinder},.T.)")
    discs = []
    for face, edge, sense, axes in (("bottom", bottom_edge, ".F.", None), ("top", top_edge, ".T.", top_axes)):
        used = w.add(f"ORIENTED_EDGE('',*,*,#{edge},{sense})")
        loop = w.add(f"EDGE_LOOP('',(#{used}))")
        bound = w.add(f"FACE_OUTER_BOUND('',#{loop},.T.)")
        if axes is None:
            axes = w.add(f"AXIS2_PLACEMENT_3D('',#10,#{MINUS_Z},#{PLUS_X})")
        plane = w.add(f"PLANE('',#{axes})")
        discs.append(w.add(f"ADVANCED_FACE('{face}',(#{bound}),#{plane},.T.)"))
    shell = w.add(f"CLOSED_SHELL('',(#{side},#{discs[0]},#{discs[1]}))")
    return w.add(f"MANIFOLD_SOLID_BREP('{name}',#{shell})")


def part_shape(w, name, part_representation, solid):
    brep = w.add(f"ADVANCED_BREP_SHAPE_REPRESENTATION('{name}',(#{solid},#13),#9)")
    w.add(f"SHAPE_REPRESENTATION_RELATIONSHIP('','',#{part_representation},#{brep})")


def colour(w, item, rgb):
    """A surface colour on both sides of an item."""
    rgb_id = w.add("COLOUR_RGB(''," + ",".join(number(c) for c in rgb) + ")")
    fill = w.add(f"FILL_AREA_STYLE_COLOUR('',#{rgb_id})")
    area = w.add(f"FILL_AREA_STYLE('',(#{fill}))")
    surface_fill = w.add(f"SURFACE_STYLE_FILL_AREA(#{area})")
    side = w.add(f"SURFACE_SIDE_STYLE('',(#{surface_fill}))")
    usage = w.add(f"SURFACE_STYLE_USAGE(.BOTH.,#{side})")
    assignment = w.add(f"PRESENTATION_STYLE_ASSIGNMENT((#{usage}))")
    return w.add(f"STYLED_ITEM('colour',(#{assignment}),#{item})")


def main():
    w = Writer()
    w.comment("PLATE: a box 100 x 60 x 5 in its own frame.")
    plate, plate_faces = box(w, "plate", (0, 0, 0), (100, 60, 5))
    part_shape(w, "PLATE", 34, plate)
    w.jump(250)
    w.comment("PIN: a cylinder of radius 4 and height 20 on its Z axis.")
    pin_solid = pin(w, "pin", 4, 20)
    part_shape(w, "PIN", 44, pin_solid)
    w.jump(300)
    w.comment("CLAMP: a bar 10 x 70 x 5 whose underside rests on both pins once placed.")
    clamp, _ = box(w, "clamp", (-20, -35, 0), (-10, 35, 5))
    part_shape(w, "CLAMP", 54, clamp)
    w.jump(500)
    w.comment("Colours: a grey plate with a blue top face, red pins, an orange clamp.")
    styled = [colour(w, plate, (0.6, 0.62, 0.65)), colour(w, plate_faces["top"], (0.2, 0.4, 0.8)),
              colour(w, pin_solid, (0.8, 0.1, 0.1)), colour(w, clamp, (0.95, 0.55, 0.1))]
    w.add("MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(" + ",".join(f"#{s}" for s in styled)
          + "),#9)")
    w.comment("Layer 20 holds the fastening parts.")
    w.add(f"PRESENTATION_LAYER_ASSIGNMENT('20','fasteners',(#{pin_solid},#{clamp}))")
    w.comment("The plate's material, a user-defined attribute of its product.")
    general = w.add("GENERAL_PROPERTY('1','Material','')")
    definition = w.add("PROPERTY_DEFINITION('Material','',#32)")
    w.add(f"GENERAL_PROPERTY_ASSOCIATION('','',#{general},#{definition})")
    value = w.next + 1
    representation = w.add(f"REPRESENTATION('',(#{value}),#9)")
    w.add("DESCRIPTIVE_REPRESENTATION_ITEM('Material','Steel S235')")
    w.add(f"PROPERTY_DEFINITION_REPRESENTATION(#{definition},#{representation})")
    print(STRUCTURE + "\n".join(w.lines) + "\nENDSEC;\nEND-ISO-10303-21;")


if __name__ == "__main__":
    main()
