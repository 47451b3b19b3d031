// KOVHostShapeWalk: asks each element for its properties and the data of the geometric interface it answers.
#include "KOVHostShapeWalk.h"

#include <memory>
#include <set>

#include "KOVIExchangeBSplineCurve.h"
#include "KOVIExchangeBSplineSurface.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangeCircle.h"
#include "KOVIExchangeCompositeCurve.h"
#include "KOVIExchangeCone.h"
#include "KOVIExchangeConversionFactors.h"
#include "KOVIExchangeCoordinateSystem.h"
#include "KOVIExchangeCurve.h"
#include "KOVIExchangeCylinder.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeEdgeUse.h"
#include "KOVIExchangeEllipse.h"
#include "KOVIExchangeExtendedGraphicProperty.h"
#include "KOVIExchangeGroupProperty.h"
#include "KOVIExchangeFace.h"
#include "KOVIExchangeHyperbola.h"
#include "KOVIExchangeLine.h"
#include "KOVIExchangeLoop.h"
#include "KOVIExchangeMeshSurface.h"
#include "KOVIExchangeOffsetSurface.h"
#include "KOVIExchangeParabola.h"
#include "KOVIExchangePlane.h"
#include "KOVIExchangePoint.h"
#include "KOVIExchangePolyLine.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangeShell.h"
#include "KOVIExchangeSphere.h"
#include "KOVIExchangeSurface.h"
#include "KOVIExchangeSurfaceOfRevolution.h"
#include "KOVIExchangeTabulatedCylinder.h"
#include "KOVIExchangeTrimmedSurface.h"
#include "KOVIExchangeTorus.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVIExchangeVertex.h"
#include "KOVIExchangeVolume.h"

namespace {

using Data = std::map<std::string, std::vector<double>>;

// Copies the first n numbers out of a caller's stack array, so the record does not depend on a
// buffer that is reused or goes out of scope. The array must hold at least n values.
std::vector<double> V(const double* values, int n) { return std::vector<double>(values, values + n); }

// Adds what a curve of whatever kind can tell on top of what its own reader stored. Its answers go
// under their own keys and out.result is left alone, so a curve that gives no end points still
// counts as read if its specific data came through.
void ReadCurve(KOVIExchangeCurve* curve, KOVHostShapeWalk::Element& out) {
  double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
  out.answers["end_points"] = curve->GetEndPoints(start, end);
  if (out.answers["end_points"] == S_OK) {
    out.data["start"] = V(start, 3);
    out.data["end"] = V(end, 3);
  }
  double first = 0, second = 0;
  out.answers["param_extents"] = curve->GetParamExtents(&first, &second);
  // Only S_OK stores the extents. With another answer the key is absent from data, which tells a
  // reader more than the zeros the locals start with.
  if (out.answers["param_extents"] == S_OK) out.data["extents"] = {first, second};
}

// The counterpart of ReadCurve for surfaces. The support object has to be passed to receive an
// answer, but it is dropped on return; only the two parameter corners are kept.
void ReadSurface(KOVIExchangeSurface* surface, KOVHostShapeWalk::Element& out) {
  double uvMin[2] = {0, 0}, uvMax[2] = {0, 0};
  KOVBaseUnknown_var support;
  out.answers["relimitation"] = surface->GetParameterRelimitation(uvMin, uvMax, support);
  if (out.answers["relimitation"] == S_OK) {
    out.data["uv_min"] = V(uvMin, 2);
    out.data["uv_max"] = V(uvMax, 2);
  }
}

// Children of elements deeper than this are not read.
constexpr int kMaxDepth = 8;

// The knot form, from the entity type the element answers.
std::string KnotForm(const std::string& type) {
  // The match is case-sensitive and the first hit wins. B_SPLINE_CURVE_WITH_KNOTS contains neither
  // word and falls through to with_knots, as does an empty type from an element without
  // properties.
  if (type.find("QUASI_UNIFORM") != std::string::npos) return "quasi_uniform";
  if (type.find("BEZIER") != std::string::npos) return "bezier";
  return "with_knots";
}

// Buffers are sized from the info the element answered and handed to it to fill: the element writes the
// control points, knots and weights straight into them, and the record keeps them without a copy.
void ReadBSplineCurve(KOVIExchangeBSplineCurve* curve, KOVHostShapeWalk::Element& out) {
  // GetBSplineInfo must come first because its counts size the buffers GetBSplineData fills. If it
  // fails, its answer also becomes the element's result and no data is asked for.
  int degree = 0, count = 0, knotCount = 0;
  short rational = 0, closed = 0, flag3 = 0, flag4 = 0;
  out.answers["info"] = curve->GetBSplineInfo(&degree, &count, &knotCount, &rational, &closed, &flag3, &flag4);
  if (out.answers["info"] != S_OK) {
    out.result = out.answers["info"];
    return;
  }
  out.data["degree"] = {static_cast<double>(degree)};
  out.data["closed"] = {static_cast<double>(closed)};
  out.data["rational"] = {static_cast<double>(rational)};
  // Points are flat x, y, z triples. A curve with 4 control points and 8 knots gets 12
  // coordinates, 8 knots and 4 weights. The weights buffer is handed over whether or not the curve
  // is rational.
  std::vector<double> points(3 * static_cast<size_t>(count)), knots(static_cast<size_t>(knotCount)),
      weights(static_cast<size_t>(count));
  out.result = curve->GetBSplineData(0, knotCount, count, points.data(), knots.data(), weights.data());
  // On failure the partly filled buffers die here with the function, while degree, closed and
  // rational stay in the record.
  if (out.result != S_OK) return;
  out.data["control_points"] = std::move(points);
  out.data["knots"] = std::move(knots);
  out.data["weights"] = std::move(weights);
}

// Works as ReadBSplineCurve does, with index 0 for u and index 1 for v in the pairs it records.
// The counts are stored as well, since the control points are one flat list that cannot be split
// into a grid without them.
void ReadBSplineSurface(KOVIExchangeBSplineSurface* surface, KOVHostShapeWalk::Element& out) {
  int degree[2] = {0, 0}, count[2] = {0, 0}, knotCount[2] = {0, 0};
  short rational = 0, closed[2] = {0, 0}, flag3 = 0, flag4 = 0;
  KOVBaseUnknown_var support;
  out.answers["info"] = surface->GetBSplineInfo(degree, count, knotCount, &rational, closed, &flag3, &flag4, support);
  if (out.answers["info"] != S_OK) {
    out.result = out.answers["info"];
    return;
  }
  out.data["degrees"] = {static_cast<double>(degree[0]), static_cast<double>(degree[1])};
  out.data["counts"] = {static_cast<double>(count[0]), static_cast<double>(count[1])};
  out.data["closed"] = {static_cast<double>(closed[0]), static_cast<double>(closed[1])};
  out.data["rational"] = {static_cast<double>(rational)};
  // The number of points in the whole net, widened before multiplying so the product is formed in
  // size_t. A 4 by 3 net gives m = 12, hence 36 coordinates and 12 weights.
  const size_t m = static_cast<size_t>(count[0]) * static_cast<size_t>(count[1]);
  std::vector<double> points(3 * m), uKnots(static_cast<size_t>(knotCount[0])),
      vKnots(static_cast<size_t>(knotCount[1])), weights(m);
  out.result = surface->GetBSplineData(0, knotCount[0], knotCount[1], static_cast<int>(m), points.data(),
                                       uKnots.data(), vKnots.data(), weights.data(), support);
  if (out.result != S_OK) return;
  out.data["control_points"] = std::move(points);
  out.data["u_knots"] = std::move(uKnots);
  out.data["v_knots"] = std::move(vKnots);
  out.data["weights"] = std::move(weights);
}

void ReadPolyLine(KOVIExchangePolyLine* polyline, KOVHostShapeWalk::Element& out) {
  int count = 0;
  short flag1 = 0, flag2 = 0;
  out.answers["info"] = polyline->GetPolyLineInfo(&count, &flag1, &flag2);
  if (out.answers["info"] != S_OK) {
    out.result = out.answers["info"];
    return;
  }
  std::vector<double> points(3 * static_cast<size_t>(count));
  // The buffer is moved into the record only once the element has filled it. A polyline of 5
  // points gives 15 numbers.
  if ((out.result = polyline->GetPolyLineData(count, points.data())) == S_OK) out.data["points"] = std::move(points);
}

// The recursion from a parent to what it is built on. The depth passed in is the parent's: a
// parent at depth 7 still gets children, described at depth 8, and those get none. This also ends
// the descent where elements refer back to one another. A null element is skipped, so callers can
// pass a getter's result unchecked.
void AddChild(KOVBaseUnknown* element, const char* role, int depth, KOVHostShapeWalk::Element& out) {
  if (!element || depth >= kMaxDepth) return;
  out.children.push_back(KOVHostShapeWalk::Describe(element, depth + 1));
  // Describe does not know why an element was reached, so the role is set afterwards on the entry
  // just added.
  out.children.back().role = role;
}

// The segment's result is the answer for its parent curve alone; transition and sense keep their
// own answers. The parent is added whenever a curve came back, whatever that answer was.
void ReadSegment(KOVIExchangeCompositeCurveSegment* segment, int depth, KOVHostShapeWalk::Element& out) {
  int transition = 0, sense = 0;
  if ((out.answers["transition"] = segment->GetTransition(&transition)) == S_OK)
    out.data["transition"] = {static_cast<double>(transition)};
  if ((out.answers["sense"] = segment->GetSense(&sense)) == S_OK) out.data["sense"] = {static_cast<double>(sense)};
  KOVIExchangeCurve_var parent;
  out.result = segment->GetParentCurve(parent);
  AddChild(parent.get(), "parent", depth, out);
}

void ReadComposite(KOVIExchangeCompositeCurve* composite, int depth, KOVHostShapeWalk::Element& out) {
  KOVListValKOVIExchangeCompositeCurveSegment_var* segments = nullptr;
  out.result = composite->GetListOfSegments(segments);
  // The list is taken over before the null test below, so it is freed on both ways out of the
  // function.
  std::unique_ptr<KOVListValKOVIExchangeCompositeCurveSegment_var> owned(segments);  // the caller owns the list
  if (!segments) return;
  // This is the length of the list, not of the children: a null segment, or a depth at the limit,
  // adds no child but is still counted.
  out.data["segment_count"] = {static_cast<double>(segments->Size())};
  for (const KOVIExchangeCompositeCurveSegment_var& segment : *segments) AddChild(segment.get(), "segment", depth, out);
}

// Reads counts first and then the arrays, with three numbers per point, per normal and per
// triangle. A mesh of 4 points and 2 triangles needs 12 coordinates and 6 indices.
void ReadMesh(KOVIExchangeMeshSurface* mesh, KOVHostShapeWalk::Element& out) {
  int points = 0, normals = 0, triangles = 0;
  short single = 0;
  out.answers["info"] = mesh->GetMeshSurfaceInfo(&points, &normals, &triangles, &single);
  if (out.answers["info"] != S_OK) {
    out.result = out.answers["info"];
    return;
  }
  out.data["single_normal"] = {static_cast<double>(single)};
  std::vector<double> p(3 * static_cast<size_t>(points)), n(3 * static_cast<size_t>(normals));
  std::vector<int> t(3 * static_cast<size_t>(triangles));
  // The getter takes the address of a pointer for its arrays, so the buffers are lent through
  // these three. The vectors, not the pointers, are recorded below, so the result relies on the
  // element writing into the storage it was given.
  double* pp = p.data();
  double* np = n.data();
  int* tp = t.data();
  if ((out.result = mesh->GetMeshSurfaceData(&pp, &np, &tp)) != S_OK) return;
  out.data["points"] = std::move(p);
  out.data["normals"] = std::move(n);
  // The record holds only doubles, so the indices are converted. A 32-bit int is represented
  // exactly in a double, and they can be cast back without loss.
  out.data["triangles"] = std::vector<double>(t.begin(), t.end());
}

// The result tells whether the surface has at least one boundary loop; whether it has a basis
// surface is a separate answer. A surface with a basis but no loops thus ends with S_FALSE and one
// child.
void ReadCurveBounded(KOVIExchangeTrimmedSurface* surface, int depth, KOVHostShapeWalk::Element& out) {
  KOVIExchangeSurface_var basis = surface->GetSurface();
  out.answers["basis"] = basis ? S_OK : S_FALSE;
  AddChild(basis.get(), "basis", depth, out);
  // This list is borrowed, so it is not wrapped in an owner as the segment list in ReadComposite
  // is.
  KOVListValKOVIExchangeLoop_var* loops = surface->EnumLoops();  // the surface's own list
  out.result = loops && !loops->IsEmpty() ? S_OK : S_FALSE;
  if (!loops || depth >= kMaxDepth) return;
  for (const KOVIExchangeLoop_var& loop : *loops) {
    // Describe sets a kind of its own, so kind and role are overwritten after it. The loop sits at
    // depth + 1 and its edges at depth + 2: for a surface at depth 7 the loops are recorded, but
    // AddChild turns their edges away.
    KOVHostShapeWalk::Element boundary = KOVHostShapeWalk::Describe(loop.get(), depth + 1);
    boundary.kind = "boundary";
    boundary.role = "boundary";
    short outer = 0;
    if (loop->IsOuter(&outer) == S_OK) boundary.data["outer"] = {static_cast<double>(outer)};
    if (KOVListValKOVIExchangeEdge_var* edges = loop->EnumEdges())
      for (const KOVIExchangeEdge_var& edge : *edges) AddChild(edge.get(), "edge", depth + 1, boundary);
    // The boundary is moved in last, when its edges have been attached; after this line the local
    // is empty.
    out.children.push_back(std::move(boundary));
  }
}

}  // namespace

// Asks the object for three interfaces independently. One that is not answered, or a getter that
// fails, leaves its fields at their defaults, so a caller can tell an absent colour or width from
// one that was given.
KOVHostShapeWalk::Presentation KOVHostShapeWalk::ReadPresentation(KOVBaseUnknown* object, bool point) {
  Presentation out;
  KOVBaseUnknown_var handle(object);
  if (KOVIExchangeProperty_var property = handle) {
    double rgb[3] = {1, 1, 1};
    // Components -1 mark an object that has a transparency but no colour.
    if (property->GetColor(rgb[0], rgb[1], rgb[2]) == S_OK && !(rgb[0] == -1 && rgb[1] == -1 && rgb[2] == -1))
      out.colour = std::array<double, 3>{rgb[0], rgb[1], rgb[2]};
    out.shown = property->IsShow() != 0;
    const int layer = property->GetLayerValue();
    // The value 10000 is not recorded as a layer and leaves the field unset; other values, 0
    // included, are kept.
    if (layer != 10000) out.layer = layer;
    int type = 0;
    double width = 0;
    // One getter serves both types, and the caller's flag decides which field its value means.
    // Faces, surfaces and curves take the other branch, and only there is a width asked for.
    if (point) {
      if (property->GetElemTypeValue(type) == S_OK) out.pointType = type;
    } else {
      if (property->GetElemTypeValue(type) == S_OK) out.lineType = type;
      if (property->GetElemWidthValue(width) == S_OK) out.lineWidth = width;
    }
  }
  if (KOVIExchangeExtendedGraphicProperty_var graphic = handle) {
    double transparency = 0;
    if (graphic->GetTransparency(transparency) == S_OK) out.transparency = transparency;
  }
  if (KOVIExchangeGroupProperty_var groups = handle) {
    KOVListValKOVUnicodeString* names = nullptr;
    // These lists count from 1, so the loop runs from 1 up to and including Size().
    if (groups->GetGroupsNames(names) == S_OK && names)
      for (int k = 1; k <= names->Size(); ++k) out.groups.push_back((*names)[k].str());
  }
  return out;
}

// Builds the record in layers: identity, geometry in three separate chains, the general curve or
// surface data, then presentation and attributes. In a chain the first interface answered wins,
// but a later chain replaces the kind and result of an earlier one while its data stays. An
// element answering both plane and trimmed surface ends as curve_bounded_surface and keeps the
// plane's origin and normal. Topology is not read here; DescribeTopology adds that.
KOVHostShapeWalk::Element KOVHostShapeWalk::Describe(KOVBaseUnknown* element, int depth) {
  Element out;
  out.kind = "element";
  KOVBaseUnknown_var handle(element);
  if (KOVIExchangeProperty_var property = handle) {
    property->GetId(out.id);
    KOVUnicodeString name, type;
    property->GetName(name);
    property->GetType(type);
    out.name = name.str();
    out.type = type.str();
  }
  if (KOVIExchangeConversionFactors_var factors = handle)
    factors->GetConversionFactors(&out.angleFactor, &out.lengthFactor);

  // Scratch buffers shared by the branches below. What a, b, c, r1 and r2 mean changes from branch
  // to branch, so each value is copied out under a name as soon as it is read.
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, c[3] = {0, 0, 0}, m[9] = {0};
  double r1 = 0, r2 = 0;
  KOVBaseUnknown_var support;
  if (KOVIExchangePoint_var point = handle) {
    out.kind = "point";
    if ((out.result = point->GetPointData(a)) == S_OK) out.data["point"] = V(a, 3);
  } else if (KOVIExchangeCoordinateSystem_var axes = handle) {
    out.kind = "axis_system";
    // This getter answers non-zero for success, the reverse of an HRESULT where S_OK is 0, so it
    // is translated before it goes into the result.
    const int read = axes->GetCoordinateSystemData(m, a);
    out.result = read ? S_OK : E_FAIL;
    if (read) {
      out.data["matrix"] = V(m, 9);
      out.data["origin"] = V(a, 3);
    }
  } else if (KOVIExchangeLine_var line = handle) {
    out.kind = "line";
    if ((out.result = line->GetLineData(a, b)) == S_OK) {
      out.data["origin"] = V(a, 3);
      out.data["direction"] = V(b, 3);
    }
  } else if (KOVIExchangeCircle_var circle = handle) {
    out.kind = "circle";
    if ((out.result = circle->GetCircleData(a, b, &r1)) == S_OK) {
      out.data["centre"] = V(a, 3);
      out.data["axis"] = V(b, 3);
      out.data["radius"] = {r1};
      // Centre, axis and radius do not tell where on the circle the angle starts. Evaluating it at
      // 0 and at a quarter turn (pi / 2) fixes that and the direction of travel: the first three
      // numbers are the point at 0, the last three the point at 90 degrees. If this second call
      // fails, the circle itself still counts as read.
      const double angles[2] = {0.0, 1.5707963267948966};
      double points[6] = {0};
      if (circle->GetCircleData(2, angles, points) == S_OK) out.data["points_0_90"] = V(points, 6);
    }
  } else if (KOVIExchangeEllipse_var ellipse = handle) {
    out.kind = "ellipse";
    if ((out.result = ellipse->GetEllipseData(a, b, c, &r1, &r2)) == S_OK) {
      out.data["centre"] = V(a, 3);
      out.data["major_direction"] = V(b, 3);
      out.data["minor_direction"] = V(c, 3);
      out.data["radii"] = {r1, r2};
    }
  } else if (KOVIExchangeHyperbola_var hyperbola = handle) {
    out.kind = "hyperbola";
    double x[3] = {0, 0, 0};
    if ((out.result = hyperbola->GetHyperbolaData2(a, b, x, &r1, &r2)) == S_OK) {
      out.data["centre"] = V(a, 3);
      out.data["axis"] = V(b, 3);
      out.data["ref_direction"] = V(x, 3);
      out.data["semi_axes"] = {r1, r2};
    }
  } else if (KOVIExchangeParabola_var parabola = handle) {
    out.kind = "parabola";
    if ((out.result = parabola->GetParabolaData(a, b, c)) == S_OK) {
      out.data["vertex"] = V(a, 3);
      out.data["axis"] = V(b, 3);
      out.data["focal_vector"] = V(c, 3);
    }
  } else if (KOVIExchangePlane_var plane = handle) {
    out.kind = "plane";
    if ((out.result = plane->GetPlaneData(a, b, support)) == S_OK) {
      out.data["origin"] = V(a, 3);
      out.data["normal"] = V(b, 3);
    }
  } else if (KOVIExchangeCylinder_var cylinder = handle) {
    out.kind = "cylinder";
    if ((out.result = cylinder->GetCylinderData(a, b, &r1, support)) == S_OK) {
      out.data["origin"] = V(a, 3);
      out.data["axis"] = V(b, 3);
      out.data["radius"] = {r1};
    }
  } else if (KOVIExchangeCone_var cone = handle) {
    out.kind = "cone";
    int flag = 0;
    double start = 0, end = 0;
    // Here r1 is the radius and r2 an angle, unlike the torus and ellipse, where both are radii.
    // The flag is received because the call requires it, and is not recorded.
    if ((out.result = cone->GetConeData(a, b, &r1, &r2, &flag, &start, &end, support)) == S_OK) {
      out.data["origin"] = V(a, 3);
      out.data["axis"] = V(b, 3);
      out.data["radius"] = {r1};
      out.data["semi_angle"] = {r2};
      out.data["angle_range"] = {start, end};
    }
  } else if (KOVIExchangeSphere_var sphere = handle) {
    out.kind = "sphere";
    if ((out.result = sphere->GetSphereData(a, &r1, b, support)) == S_OK) {
      out.data["centre"] = V(a, 3);
      out.data["axis"] = V(b, 3);
      out.data["radius"] = {r1};
    }
  } else if (KOVIExchangeTorus_var torus = handle) {
    out.kind = "torus";
    if ((out.result = torus->GetTorusData(a, b, &r1, &r2, support)) == S_OK) {
      out.data["centre"] = V(a, 3);
      out.data["axis"] = V(b, 3);
      out.data["radii"] = {r1, r2};
    }
    out.answers["select_outer"] = torus->IsSelectOuter();
  }
  // Starts a new chain instead of continuing the one above, so these interfaces are asked for even
  // if an analytic one has answered. KnotForm relies on out.type, which was filled at the top.
  if (KOVIExchangeBSplineCurve_var bspline = handle) {
    out.kind = "bspline_curve";
    out.text["form"] = KnotForm(out.type);
    ReadBSplineCurve(bspline.get(), out);
  } else if (KOVIExchangePolyLine_var polyline = handle) {
    out.kind = "polyline";
    ReadPolyLine(polyline.get(), out);
  } else if (KOVIExchangeCompositeCurve_var composite = handle) {
    out.kind = "composite_curve";
    ReadComposite(composite.get(), depth, out);
  } else if (KOVIExchangeCompositeCurveSegment_var segment = handle) {
    out.kind = "segment";
    ReadSegment(segment.get(), depth, out);
  } else if (KOVIExchangeBSplineSurface_var bsplineSurface = handle) {
    out.kind = "bspline_surface";
    out.text["form"] = KnotForm(out.type);
    ReadBSplineSurface(bsplineSurface.get(), out);
  } else if (KOVIExchangeTabulatedCylinder_var extrusion = handle) {
    out.kind = "extrusion";
    KOVIExchangeCurve_var generatrix;
    out.result = extrusion->GetTabulatedCylinderData(a, &r1, &r2, generatrix);
    // SUCCEEDED also accepts S_FALSE, so the direction and limits are kept in a case where the
    // S_OK tests above would drop them. The generatrix is added even after a failure, provided one
    // came back.
    if (SUCCEEDED(out.result)) {
      out.data["direction"] = V(a, 3);
      out.data["limits"] = {r1, r2};
    }
    AddChild(generatrix.get(), "generatrix", depth, out);
  } else if (KOVIExchangeSurfaceOfRevolution_var revolution = handle) {
    out.kind = "revolution";
    KOVIExchangeCurve_var generatrix;
    // The order differs from the plane and cylinder: the first array is the axis direction and the
    // second the location. Swapping them would still compile and give a wrong surface.
    out.result = revolution->GetSurfaceOfRevolutionData(a, b, &r1, &r2, generatrix);
    if (SUCCEEDED(out.result)) {
      out.data["axis"] = V(a, 3);
      out.data["location"] = V(b, 3);
      out.data["angles"] = {r1, r2};
    }
    AddChild(generatrix.get(), "generatrix", depth, out);
  } else if (KOVIExchangeOffsetSurface_var offset = handle) {
    out.kind = "offset_surface";
    if ((out.result = offset->GetOffsetSurfaceData(a, &r1, support)) == S_OK) out.data["distance"] = {r1};
    // The basis is asked for separately, so an offset surface whose distance could not be read can
    // still show what it is offset from.
    KOVBaseUnknown_var basis = offset->GetOffsetSurfaceBasicSurface(support);
    out.answers["basis"] = basis ? S_OK : S_FALSE;
    AddChild(basis.get(), "basis", depth, out);
  }
  // Comes last so that a mesh or a bounded surface gets the final word on kind and result over the
  // chains above.
  if (KOVIExchangeMeshSurface_var mesh = handle) {
    out.kind = "mesh_surface";
    ReadMesh(mesh.get(), out);
  } else if (KOVIExchangeTrimmedSurface_var bounded = handle) {
    out.kind = "curve_bounded_surface";
    ReadCurveBounded(bounded.get(), depth, out);
  }
  // These run for whatever answers the general interfaces, after the specific readers. They use
  // keys of their own, such as start, extents and uv_min, and so do not overwrite specific data.
  if (KOVIExchangeCurve_var curve = handle) ReadCurve(curve.get(), out);
  if (KOVIExchangeSurface_var surface = handle) ReadSurface(surface.get(), out);
  // The kind is tested after the chains have settled it and before DescribeTopology may rename it.
  out.presentation = ReadPresentation(element, out.kind == "point");
  if (KOVIExchangeUserProperties_var user = handle)
    out.answers["user_properties"] = ReadAttributes(element, out.attributes);
  return out;
}

// Turns five parallel lists into one record per property. The output is cleared first, so a failed
// read leaves it empty instead of holding an earlier object's attributes. An object without the
// interface is told apart by E_NOINTERFACE.
HRESULT KOVHostShapeWalk::ReadAttributes(KOVBaseUnknown* object, std::vector<Attribute>& attributes) {
  attributes.clear();
  KOVBaseUnknown_var handle(object);
  KOVIExchangeUserProperties_var user = handle;
  if (!user) return E_NOINTERFACE;
  KOVListValKOVUnicodeString names, values, types, valuesWithUnit, units;
  const HRESULT hr = user->GetUserProperties(names, values, types, valuesWithUnit, units);
  if (hr != S_OK) return hr;
  // The names decide how many attributes there are, and the other lists may be shorter. With 3
  // names and 2 units, the third attribute keeps an empty unit. Indices start at 1 here too.
  for (int i = 1; i <= names.Size(); ++i) {
    Attribute a;
    a.name = names[i].str();
    if (i <= values.Size()) a.value = values[i].str();
    if (i <= types.Size()) a.type = types[i].str();
    if (i <= valuesWithUnit.Size()) a.valueWithUnit = valuesWithUnit[i].str();
    if (i <= units.Size()) a.unit = units[i].str();
    attributes.push_back(std::move(a));
  }
  return hr;
}

// For callers that want only the elements. The edge ids in the records refer to the topology,
// which is discarded here, so they cannot be looked up afterwards.
std::vector<KOVHostShapeWalk::Element> KOVHostShapeWalk::Walk(KOVIExchangeBoundaryRepresentation* representation) {
  Topology topology;
  return Walk(representation, topology);
}

std::vector<KOVHostShapeWalk::Element> KOVHostShapeWalk::Walk(KOVIExchangeBoundaryRepresentation* representation,
                                                              Topology& topology) {
  std::vector<Element> elements;
  Walk(representation, topology, [&elements](Element&& e) { elements.push_back(std::move(e)); });
  return elements;
}

// The overload that does the work; the other two end up here. Each element is handed over as soon
// as it is complete, so a caller can write it out and drop it instead of holding the whole solid.
// If topology.deferred is set, edges may still be waiting when this returns, and TakeEdges reads
// them.
void KOVHostShapeWalk::Walk(KOVIExchangeBoundaryRepresentation* representation, Topology& topology,
                            const std::function<void(Element&&)>& take) {
  KOVListValKOVBaseUnknown_var* list = representation ? representation->GetListOfElements() : nullptr;
  if (!list) return;
  for (const KOVBaseUnknown_var& element : *list) {
    Element e = Describe(element.get());
    // Must follow Describe: it replaces the kind and often the result, and it leaves the element's
    // attributes to have been read already.
    DescribeTopology(element.get(), e, topology);
    take(std::move(e));
  }
}

// Counts only the entries of the given list; children such as basis surfaces and segments are not
// included.
std::map<std::string, int> KOVHostShapeWalk::Count(const std::vector<Element>& elements) {
  std::map<std::string, int> counts;
  for (const Element& element : elements) ++counts[element.kind];
  return counts;
}

namespace {

// The topology readers below answer a getter's platform error as the element's E_FAIL, so that one broken
// element leaves the rest of its solid to the record.
int IdOf(KOVBaseUnknown* element) {
  // Stays 0 for an element without the property interface. WalkEdgeNow takes a vertex id of 0 to
  // mean that the vertex is missing.
  int id = 0;
  KOVIExchangeProperty_var property{KOVBaseUnknown_var(element)};
  if (property) property->GetId(id);
  return id;
}

// An element the host lists itself has its attributes read by Describe: the walks below read those of the
// topology it reaches (readAttributes), once each, for every read is a delivery the library counts.
int WalkVertex(KOVIExchangeVertex* vertex, KOVHostShapeWalk::Topology& topology, bool readAttributes = true) {
  const int id = IdOf(vertex);
  // The map entry doubles as the mark that a vertex has been read. When a second edge reaches
  // vertex 12, try_emplace adds nothing and the id returns without another read. The reference
  // taken below stays valid because a std::map does not move its entries.
  auto [it, added] = topology.vertices.try_emplace(id);
  if (!added) return id;
  KOVHostShapeWalk::Vertex& out = it->second;
  out.id = id;
  if (readAttributes) KOVHostShapeWalk::ReadAttributes(vertex, out.attributes);
  double point[3] = {0, 0, 0};
  try {
    out.result = vertex->GetPoint(point);
  } catch (const KOVError&) {
    out.result = E_FAIL;
  }
  if (out.result == S_OK) out.point = V(point, 3);
  return id;
}

}  // namespace

// The edges reached through loops and not read yet, each with whether its attributes are to be read; and whether
// everything waits (it does not once a vertex is handed over as an element: the edges reached before it are read
// then, so that each vertex is first reached where it was before).
struct KOVHostShapeWalk::Deferred {
  // Keyed by edge id and therefore sorted, which TakeEdges needs to merge these with the edges
  // already read.
  std::map<int, std::pair<KOVIExchangeEdge_var, bool>> edges;
};

namespace {

int WalkEdgeNow(KOVIExchangeEdge* edge, int id, KOVHostShapeWalk::Topology& topology, bool readAttributes);

// An edge is in one of three states: read, waiting, or new. A read one just returns its id. A
// waiting one is left waiting unless now is set. A new one is put off if the topology defers edges
// and now is not set, and is read at once otherwise. After a deferral the returned id has no entry
// in topology.edges yet.
int WalkEdge(KOVIExchangeEdge* edge, KOVHostShapeWalk::Topology& topology, bool readAttributes = true,
             bool now = false) {
  const int id = IdOf(edge);
  if (topology.edges.count(id)) return id;
  if (KOVHostShapeWalk::Deferred* deferred = topology.deferred.get()) {
    auto waiting = deferred->edges.find(id);
    if (waiting != deferred->edges.end()) {
      if (!now) return id;
      // First reached earlier: read as it was then.
      const bool read = waiting->second.second;
      // The handle is copied out before the erase, which destroys the map's own handle and
      // invalidates the iterator.
      KOVIExchangeEdge_var handle = waiting->second.first;
      deferred->edges.erase(waiting);
      return WalkEdgeNow(handle.get(), id, topology, read);
    }
    if (!now) {
      // The first reach settles whether attributes are read; a later one finds the entry above and
      // does not change it.
      deferred->edges.emplace(id, std::make_pair(KOVIExchangeEdge_var(edge), readAttributes));
      return id;
    }
  }
  return WalkEdgeNow(edge, id, topology, readAttributes);
}

// Enters the id first, fills a working copy and stores it back at the end. An error caught on the
// way does not skip that, so the edge keeps the parts read before it along with E_FAIL.
int WalkEdgeNow(KOVIExchangeEdge* edge, int id, KOVHostShapeWalk::Topology& topology, bool readAttributes) {
  auto [it, added] = topology.edges.try_emplace(id);
  if (!added) return id;
  it->second.id = id;
  KOVHostShapeWalk::Edge out = it->second;
  if (readAttributes) KOVHostShapeWalk::ReadAttributes(edge, out.attributes);
  try {
    out.reversed = edge->IsReversed();
    if (KOVIExchangeCurve_var curve = edge->GetCurve())
      out.curve = std::make_shared<KOVHostShapeWalk::Element>(KOVHostShapeWalk::Describe(curve.get()));
    else
      out.result = E_FAIL;
    // The vertices go into the shared topology and the edge keeps only their ids. A closed edge
    // that starts and ends at vertex 12 gets 12 twice, with one read of the vertex, and is not a
    // failure; only an id of 0 is.
    if (KOVIExchangeVertex_var start = edge->GetStartVertex()) out.start = WalkVertex(start.get(), topology);
    if (KOVIExchangeVertex_var end = edge->GetEndVertex()) out.end = WalkVertex(end.get(), topology);
    if (!out.start || !out.end) out.result = E_FAIL;
  } catch (const KOVError&) {
    out.result = E_FAIL;
  }
  topology.edges[id] = std::move(out);
  return id;
}

// Keeps the edge uses in the order the loop lists them, with the edges themselves going to the
// shared topology. A failure stays on the loop or the use: WalkFace does not carry it up, so a
// reader of a face has to look at the loops' own results.
KOVHostShapeWalk::Loop WalkLoop(KOVIExchangeLoop* loop, KOVHostShapeWalk::Topology& topology) {
  KOVHostShapeWalk::Loop out;
  out.id = IdOf(loop);
  try {
    loop->IsOuter(&out.outer);
    KOVListValKOVIExchangeEdgeUse_var* uses = loop->EnumEdgeUses();
    if (!uses || uses->IsEmpty()) out.result = E_FAIL;
    if (uses) {
      out.uses.reserve(static_cast<size_t>(uses->Size()));
      for (const KOVIExchangeEdgeUse_var& use : *uses) {
        KOVHostShapeWalk::EdgeUse u;
        // A null use leaves no entry, whereas a use without an edge is kept with E_FAIL, so the
        // gap remains visible at its place in the loop.
        if (!use) continue;
        u.orientation = use->GetOrientation();
        if (KOVIExchangeEdge_var edge = use->GetEdge())
          u.edge = WalkEdge(edge.get(), topology);
        else
          u.result = E_FAIL;
        out.uses.push_back(u);
      }
    }
  } catch (const KOVError&) {
    out.result = E_FAIL;
  }
  return out;
}

// Faces are held by value inside their shell, not by id like edges. The orientation comes from the
// caller, since it belongs to the face's use in a shell and not to the face. A missing surface or
// an empty loop list marks the face failed, but what was read is still returned.
KOVHostShapeWalk::Face WalkFace(KOVIExchangeFace* face, int orientation, KOVHostShapeWalk::Topology& topology,
                                bool readAttributes = true) {
  KOVHostShapeWalk::Face out;
  out.id = IdOf(face);
  out.orientation = orientation;
  out.presentation = KOVHostShapeWalk::ReadPresentation(face, false);
  if (readAttributes) KOVHostShapeWalk::ReadAttributes(face, out.attributes);
  try {
    if (KOVIExchangeSurface_var surface = face->GetSurface())
      out.surface = std::make_shared<KOVHostShapeWalk::Element>(KOVHostShapeWalk::Describe(surface.get()));
    else
      out.result = E_FAIL;
    out.paramReversed = face->IsParamReversed();
    KOVListValKOVIExchangeLoop_var* loops = face->EnumLoops();
    if (!loops || loops->IsEmpty()) out.result = E_FAIL;
    if (loops)
      for (const KOVIExchangeLoop_var& loop : *loops)
        if (loop) out.loops.push_back(WalkLoop(loop.get(), topology));
  } catch (const KOVError&) {
    out.result = E_FAIL;
  }
  return out;
}

KOVHostShapeWalk::Shell WalkShell(KOVIExchangeShell* shell, KOVHostShapeWalk::Topology& topology,
                                  bool readAttributes = true) {
  KOVHostShapeWalk::Shell out;
  out.id = IdOf(shell);
  if (readAttributes) KOVHostShapeWalk::ReadAttributes(shell, out.attributes);
  try {
    out.closed = shell->IsClosed() == S_OK;
    const int orientation = shell->GetOrientation();
    // Only 0 and 1 pass through; another answer, say 5, is recorded as -1.
    out.orientation = orientation == 0 || orientation == 1 ? orientation : -1;
    KOVRawCollint* orientations = nullptr;
    shell->GetFaceOrientations(&orientations);
    KOVListValKOVIExchangeFace_var* faces = shell->EnumFaces();
    if (!faces) return out;
    out.faces.reserve(static_cast<size_t>(faces->Size()));
    // Indexes instead of iterating because the orientations run in step with the faces. With 6
    // faces and 4 orientations, faces 5 and 6 get 1. A null face is skipped without shifting the
    // senses of those after it.
    for (int k = 1; k <= faces->Size(); ++k) {
      const int sense = orientations && k <= orientations->Size() ? (*orientations)[k] : 1;
      if ((*faces)[k]) out.faces.push_back(WalkFace((*faces)[k].get(), sense, topology));
    }
  } catch (const KOVError&) {
  }
  return out;
}

}  // namespace

// Adds the topology to a record Describe has filled. A listed shell, face, edge or vertex is
// walked with attribute reading off, since Describe has read its attributes, while what lies below
// it is walked with reading on.
void KOVHostShapeWalk::DescribeTopology(KOVBaseUnknown* element, Element& out, Topology& topology) {
  KOVBaseUnknown_var handle(element);
  if (KOVIExchangeVolume_var volume = handle) {
    out.kind = "volume";
    // The file's validation properties of the solid, when it gives some: the host holds its own result against them.
    double c[3] = {0, 0, 0}, gvpVolume = -1, gvpArea = -1;
    // The values start at -1, and one positive figure is enough: volume 0 with area 12.5 is
    // recorded, while -1 and -1 is not. The stored order is volume, area, then the three numbers
    // of c.
    if (volume->GetGVP(c, &gvpVolume, &gvpArea) == S_OK && (gvpVolume > 0 || gvpArea > 0))
      out.data["gvp"] = {gvpVolume, gvpArea, c[0], c[1], c[2]};
    try {
      if (KOVListValKOVIExchangeShell_var* shells = volume->EnumShells())
        for (const KOVIExchangeShell_var& shell : *shells)
          if (shell) out.shells.push_back(WalkShell(shell.get(), topology));
    } catch (const KOVError&) {
      out.result = E_FAIL;
    }
  } else if (KOVIExchangeShell_var shell = handle) {
    out.kind = "shell";
    out.shells.push_back(WalkShell(shell.get(), topology, false));
  } else if (KOVIExchangeFace_var face = handle) {
    out.kind = "face";
    // A face listed on its own has no shell to give it a sense, so it gets 1, the same default
    // WalkShell uses.
    out.faces.push_back(WalkFace(face.get(), 1, topology, false));
    out.result = out.faces.back().result;
  } else if (KOVIExchangeEdge_var edge = handle) {
    out.kind = "edge";
    // Read at once even when edges are deferred, because the next line looks up its result;
    // operator[] would otherwise insert a blank edge there.
    out.edge = WalkEdge(edge.get(), topology, false, true);
    out.result = topology.edges[out.edge].result;
  } else if (KOVIExchangeVertex_var vertex = handle) {
    out.kind = "vertex";
    // The edges reached before may reach this vertex: they are read first, as they were.
    if (topology.deferred)
      while (!topology.deferred->edges.empty()) {
        // The first entry is fetched anew on each pass, as WalkEdge erases the one it reads; that
        // is also what ends the loop. The handle is copied beforehand so the edge outlives its
        // entry.
        auto first = topology.deferred->edges.begin();
        KOVIExchangeEdge_var waiting = first->second.first;
        WalkEdge(waiting.get(), topology, first->second.second, true);
      }
    const int id = WalkVertex(vertex.get(), topology, false);
    out.result = topology.vertices[id].result;
    if (out.result == S_OK) out.data["point"] = topology.vertices[id].point;
  }
}

// Deferred is defined only in this source file, so callers obtain one here and put it into
// topology.deferred before walking. A shared_ptr remembers how to delete its object, so it can be
// released where the type is incomplete.
std::shared_ptr<KOVHostShapeWalk::Deferred> KOVHostShapeWalk::DeferEdges() { return std::make_shared<Deferred>(); }

// Waiting edges count too, so the answer is the same whether or not reading was put off.
bool KOVHostShapeWalk::HasEdges(const Topology& topology) {
  return !topology.edges.empty() || (topology.deferred && !topology.deferred->edges.empty());
}

// Merges the edges already read with the waiting ones in ascending id order, reading a waiting
// edge only when its turn comes. With 3 and 9 read and 5 and 7 waiting, take receives 3, 5, 7, 9.
// Each is erased once handed over, so topology.edges ends empty; the vertices stay, and reading
// the waiting edges may add more.
void KOVHostShapeWalk::TakeEdges(Topology& topology, const std::function<void(Edge&&)>& take) {
  std::map<int, std::pair<KOVIExchangeEdge_var, bool>> waiting;
  // The swap empties the deferred map, so the edges taken here cannot be handed out again by a
  // second call.
  if (topology.deferred) waiting.swap(topology.deferred->edges);
  auto held = topology.edges.begin();
  auto next = waiting.begin();
  while (held != topology.edges.end() || next != waiting.end()) {
    if (next == waiting.end() || (held != topology.edges.end() && held->first < next->first)) {
      take(std::move(held->second));
      held = topology.edges.erase(held);
      continue;
    }
    const int id = next->first;
    WalkEdgeNow(next->second.first.get(), id, topology, next->second.second);
    // Erased only after the read, since this entry's handle is what the read works through.
    next = waiting.erase(next);
    // Read into topology.edges, which holds none of a lower id now.
    auto read = topology.edges.find(id);
    take(std::move(read->second));
    // The edge just read had the lowest id in the map, so erase returns the one that was next
    // before it was inserted, and the merge goes on from there.
    held = topology.edges.erase(read);
  }
}

// Solids, shells and faces are counted by distinct id, so a face reached through two shells counts
// once. Edges and vertices are already unique in their maps. Edges still waiting or already handed
// out by TakeEdges are not in the map and not in the count.
KOVHostShapeWalk::TopologyCounts KOVHostShapeWalk::CountTopology(const std::vector<Element>& elements,
                                                                 const Topology& topology) {
  std::set<int> solids, shells, faces;
  auto countShell = [&](const Shell& shell) {
    shells.insert(shell.id);
    for (const Face& face : shell.faces) faces.insert(face.id);
  };
  for (const Element& element : elements) {
    if (element.kind == "volume") solids.insert(element.id);
    for (const Shell& shell : element.shells) countShell(shell);
    for (const Face& face : element.faces) faces.insert(face.id);
  }
  return {solids.size(), shells.size(), faces.size(), topology.edges.size(), topology.vertices.size()};
}

// Adds up attributes without double counting a listed shell, face, edge or vertex: its attributes
// sit on the element, and the walk that started from it left its topology record's list empty.
// Attributes of children and of the geometry under faces and edges are not included.
size_t KOVHostShapeWalk::CountAttributes(const std::vector<Element>& elements, const Topology& topology) {
  size_t n = 0;
  auto ofShell = [&n](const Shell& shell) {
    n += shell.attributes.size();
    for (const Face& face : shell.faces) n += face.attributes.size();
  };
  for (const Element& element : elements) {
    n += element.attributes.size();
    for (const Shell& shell : element.shells) ofShell(shell);
    for (const Face& face : element.faces) n += face.attributes.size();
  }
  // Needs the edges still in the topology, so the total has to be taken before TakeEdges empties
  // it.
  for (const auto& [id, edge] : topology.edges) n += edge.attributes.size();
  for (const auto& [id, vertex] : topology.vertices) n += vertex.attributes.size();
  return n;
}
