// KOVHostModeller: vertices, edges, faces, shells and solids built from the topology interfaces, then measured.
//
// Orientation follows what the import answers, not what the geometry suggests: an edge is built along its curve
// and used against it when the edge is reversed or its use is; a face's loops come in the face's sense, so a face
// whose parametrisation runs against it gets its loops reversed inside and is itself reversed; a face of
// orientation -1 in its shell, and every face of a shell of orientation 0, are reversed again. Edges and vertices
// are built once per representation, by id, so that the faces of a shell share them. The import gives no curves in
// the surfaces' parameters: the shape-healing wire fixer computes them (and the seams and degenerate edges that
// closed surfaces need), with its guess of wire orientation switched off.
//
// Triangulated faces (mesh surfaces, and the faces of the tessellated representation) are faces made of their
// triangles alone, which the modeller measures without a surface. Their faces share no edges, so whether their
// shell closes is told by the triangles: every side one triangle runs along is run against by another.
#include "KOVHostModeller.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec2d.hxx>
#include <optional>
#include <set>
#include <sstream>

#include "KOVError.h"
#include "KOVHostGeometryBuilder.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangeCompositeCurve.h"
#include "KOVIExchangeCurve.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeEdgeUse.h"
#include "KOVIExchangeFace.h"
#include "KOVIExchangeLoop.h"
#include "KOVIExchangeMeshSurface.h"
#include "KOVIExchangePoint.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangeShell.h"
#include "KOVIExchangeSurface.h"
#include "KOVIExchangeTessellatedRepresentation.h"
#include "KOVIExchangeTrimmedSurface.h"
#include "KOVIExchangeVertex.h"
#include "KOVIExchangeVolume.h"
#include "KOVStepOptions.h"

namespace {

using Builder = KOVHostGeometryBuilder;
using Failure = KOVHostModeller::Failure;

struct EdgeEntry {
  TopoDS_Edge edge;  // along its curve; null when it could not be built
  bool reversed = false;
  std::string reason;
};

// The sides of the triangles of one shell, by their end points, counted in each direction.
class MeshEdges {
 public:
  using Point = std::array<double, 3>;
  void Add(const gp_Pnt& a, const gp_Pnt& b) {
    const Point from{a.X(), a.Y(), a.Z()}, to{b.X(), b.Y(), b.Z()};
    if (from != to) ++_sides[{from, to}];
  }
  bool Closed() const {
    for (const auto& [side, n] : _sides) {
      auto back = _sides.find({side.second, side.first});
      if (back == _sides.end() || back->second != n) return false;
    }
    return true;
  }

 private:
  std::map<std::pair<Point, Point>, int> _sides;
};

// What is shared while one representation is built.
struct Context {
  std::map<int, TopoDS_Vertex> vertices;
  // Vertices made anew on every request (those of synthesised polygon edges) meet again by their point.
  std::map<std::array<double, 3>, TopoDS_Vertex> verticesByPoint;
  std::map<int, EdgeEntry> edges;
  std::map<std::string, size_t> built;
  // The shape fixer's replacements of shared edges, applied to each shell so that its faces share them again.
  Handle(ShapeBuild_ReShape) reshape = new ShapeBuild_ReShape;
  MeshEdges* meshEdges = nullptr;  // of the shell being built
  std::vector<KOVHostModeller::Sheet> sheets;
};

int IdOf(KOVBaseUnknown* element) {
  int id = 0;
  KOVIExchangeProperty_var property{KOVBaseUnknown_var(element)};
  if (property) property->GetId(id);
  return id;
}

std::string NameOf(KOVBaseUnknown* element) {
  KOVUnicodeString name;
  KOVIExchangeProperty_var property{KOVBaseUnknown_var(element)};
  if (property) property->GetName(name);
  return name.str();
}

std::string Why(const Standard_Failure& failure) {
  std::string text = failure.DynamicType()->Name();
  const char* message = failure.GetMessageString();
  if (message && *message) text += std::string(": ") + message;
  return text;
}

std::string Why(const KOVError&) { return "the import raised an error while answering"; }

std::string Number(double value) {
  std::ostringstream text;
  text.precision(6);
  text << value;
  return text.str();
}

// Runs step and answers false with the reason when the modeller or the import throws.
template <class F>
bool Guarded(F step, std::string& reason) {
  try {
    return step();
  } catch (const Standard_Failure& failure) {
    reason = Why(failure);
  } catch (const KOVError& error) {
    reason = Why(error);
  } catch (const std::exception& error) {
    reason = error.what();
  }
  return false;
}

bool Vertex(Context& c, KOVIExchangeVertex* vertex, TopoDS_Vertex& out, std::string& reason) {
  const int id = IdOf(vertex);
  if (auto it = c.vertices.find(id); it != c.vertices.end()) return out = it->second, true;
  double point[3] = {0, 0, 0};
  if (vertex->GetPoint(point) != S_OK) return reason = "vertex #" + std::to_string(id) + " gave no point", false;
  const std::array<double, 3> key{point[0], point[1], point[2]};
  if (auto it = c.verticesByPoint.find(key); it != c.verticesByPoint.end()) {
    out = it->second;
  } else {
    BRep_Builder().MakeVertex(out, gp_Pnt(point[0], point[1], point[2]), Precision::Confusion());
    c.verticesByPoint.emplace(key, out);
    ++c.built["vertex"];
  }
  c.vertices.emplace(id, out);
  return true;
}

// Widens a vertex's tolerance to reach the curve's end it stands for.
void Reach(const TopoDS_Vertex& vertex, const gp_Pnt& end) {
  const double distance = BRep_Tool::Pnt(vertex).Distance(end);
  if (distance > BRep_Tool::Tolerance(vertex)) BRep_Builder().UpdateVertex(vertex, distance * 1.01);
}

bool MakeEdge(Context& c, KOVIExchangeEdge* edge, EdgeEntry& out) {
  out.reversed = edge->IsReversed() != 0;
  KOVIExchangeCurve_var curve = edge->GetCurve();
  if (!curve) return out.reason = "the edge has no curve", false;
  Builder::Curve built = Builder::BuildCurve(curve.get(), out.reason);
  if (built.basis.IsNull()) return false;
  KOVIExchangeVertex_var start = edge->GetStartVertex(), end = edge->GetEndVertex();
  if (!start || !end) return out.reason = "the edge lacks a vertex", false;
  TopoDS_Vertex from, to;
  if (!Vertex(c, start.get(), from, out.reason) || !Vertex(c, end.get(), to, out.reason)) return false;
  if (out.reversed) std::swap(from, to);
  // The curve's relimitation is the vertices' points in the curve's own direction, projected where it is a line.
  if (!built.hasEnds) {
    built.hasEnds = true;
    built.start = BRep_Tool::Pnt(from);
    built.end = BRep_Tool::Pnt(to);
  }
  built.hasExtents = false;
  Handle(Geom_Curve) bounded = Builder::Bounded(built);
  if (bounded.IsNull()) return out.reason = "the vertices do not bound a piece of the " + built.kind, false;
  const double first = bounded->FirstParameter(), last = bounded->LastParameter();
  BRep_Builder b;
  b.MakeEdge(out.edge, built.basis, Precision::Confusion());
  b.Add(out.edge, from.Oriented(TopAbs_FORWARD));
  b.Add(out.edge, to.Oriented(TopAbs_REVERSED));
  b.Range(out.edge, first, last);
  Reach(from, built.basis->Value(first));
  Reach(to, built.basis->Value(last));
  ++c.built["edge"];
  ++c.built[built.kind];
  return true;
}

const EdgeEntry& Edge(Context& c, KOVIExchangeEdge* edge) {
  const int id = IdOf(edge);
  auto [it, added] = c.edges.try_emplace(id);
  if (!added) return it->second;
  EdgeEntry& entry = it->second;
  if (!Guarded([&] { return MakeEdge(c, edge, entry); }, entry.reason)) entry.edge.Nullify();
  return entry;
}

using Triangle = std::array<int, 3>;

// A face of its triangles alone (0-based point indices), turned over when reversed; their sides go to edges.
bool TriangleFace(const std::vector<gp_Pnt>& points, std::vector<Triangle> triangles, bool reversed,
                  MeshEdges* edges, TopoDS_Face& out, std::string& reason) {
  if (triangles.empty()) return reason = "the face has no triangle", false;
  const int n = static_cast<int>(points.size());
  for (const Triangle& t : triangles)
    for (int i : t)
      if (i < 0 || i >= n) return reason = "a triangle names a point the face does not have", false;
  Handle(Poly_Triangulation) mesh = new Poly_Triangulation(n, static_cast<int>(triangles.size()), Standard_False);
  for (int i = 0; i < n; ++i) mesh->SetNode(i + 1, points[static_cast<size_t>(i)]);
  for (size_t k = 0; k < triangles.size(); ++k) {
    Triangle& t = triangles[k];
    if (reversed) std::swap(t[1], t[2]);
    mesh->SetTriangle(static_cast<int>(k) + 1, Poly_Triangle(t[0] + 1, t[1] + 1, t[2] + 1));
    if (edges)
      for (int i = 0; i < 3; ++i)
        edges->Add(points[static_cast<size_t>(t[i])], points[static_cast<size_t>(t[(i + 1) % 3])]);
  }
  BRep_Builder().MakeFace(out, mesh);
  return true;
}

bool MeshSurfaceFace(KOVIExchangeMeshSurface* mesh, bool reversed, MeshEdges* edges, TopoDS_Face& out,
                     std::string& reason) {
  int points = 0, normals = 0, triangles = 0;
  short single = 0;
  if (mesh->GetMeshSurfaceInfo(&points, &normals, &triangles, &single) != S_OK || points < 1 || triangles < 1)
    return reason = "the mesh surface gave no counts", false;
  std::vector<double> xyz(3 * static_cast<size_t>(points)), n(3 * static_cast<size_t>(std::max(normals, 1)));
  std::vector<int> indices(3 * static_cast<size_t>(triangles));
  double* p = xyz.data();
  double* np = n.data();
  int* tp = indices.data();
  if (mesh->GetMeshSurfaceData(&p, &np, &tp) != S_OK) return reason = "the mesh surface gave no data", false;
  std::vector<gp_Pnt> nodes;
  for (size_t i = 0; i < xyz.size(); i += 3) nodes.emplace_back(xyz[i], xyz[i + 1], xyz[i + 2]);
  std::vector<Triangle> list;
  for (size_t k = 0; k < indices.size(); k += 3) list.push_back({indices[k], indices[k + 1], indices[k + 2]});
  return TriangleFace(nodes, std::move(list), reversed, edges, out, reason);
}

// The face with its bounds' curves on the surface from the shape fixer, its wires in their sense; the fixer's
// replacements of shared edges go to the context.
TopoDS_Face Fix(const Context& c, const TopoDS_Face& face) {
  ShapeFix_Face fix(face);
  fix.SetContext(c.reshape);
  fix.FixOrientationMode() = 0;
  // That fix reads past its data on some faces of this modeller's release; the wire fixer's degenerate edges suffice.
  fix.FixPeriodicDegeneratedMode() = 0;
  fix.Perform();
  return fix.Face();
}

// Where a wire starts in the face's parameters, and how far it runs to its end.
struct Run {
  gp_Pnt2d start;
  gp_Vec2d run;
};

Run RunOf(const TopoDS_Wire& wire, const TopoDS_Face& face) {
  gp_Pnt2d start, end;
  bool first = true;
  for (BRepTools_WireExplorer e(wire, face); e.More(); e.Next()) {
    gp_Pnt2d a, b;
    BRep_Tool::UVPoints(e.Current(), face, a, b);
    if (e.Current().Orientation() == TopAbs_REVERSED) std::swap(a, b);
    if (first) start = a, first = false;
    end = b;
  }
  return {start, gp_Vec2d(start, end)};
}

// A face on a cone or a sphere whose apex or pole is a loop of one vertex reaches the host without that loop: the
// loop of edges about it goes once round the axis and does not close in the surface's parameters. The face gets
// the degenerate edge at the apex or pole on its own side of that loop (the left, in the face's parameters), and
// the fixer joins the two by the seam. Any other face comes back as it was.
TopoDS_Face WithApex(const Context& c, const TopoDS_Face& face, const opencascade::handle<Geom_Surface>& surface) {
  const Handle(Geom_ConicalSurface) cone = Handle(Geom_ConicalSurface)::DownCast(surface);
  const Handle(Geom_SphericalSurface) sphere = Handle(Geom_SphericalSurface)::DownCast(surface);
  if (cone.IsNull() && sphere.IsNull()) return face;
  const double period = 2 * M_PI, tolerance = 1e-6;
  std::optional<Run> round;
  for (TopoDS_Iterator w(face); w.More(); w.Next()) {
    if (w.Value().ShapeType() != TopAbs_WIRE) continue;
    const Run run = RunOf(TopoDS::Wire(w.Value()), face);
    if (std::fabs(std::fabs(run.run.X()) - period) > tolerance || std::fabs(run.run.Y()) > tolerance) continue;
    if (round) return face;  // two loops about the axis: the seam joins them, no apex is missing
    round = run;
  }
  if (!round) return face;
  const double turn = round->run.X();
  // Going round in u, the face lies towards larger v when u grows.
  double v = turn > 0 ? M_PI / 2 : -M_PI / 2;
  if (!cone.IsNull()) {
    v = -cone->RefRadius() / std::sin(cone->SemiAngle());
    if ((v - round->start.Y()) * turn <= 0) return face;  // the face would run away from the apex
  }
  BRep_Builder b;
  TopoDS_Vertex apex;
  b.MakeVertex(apex, surface->Value(round->start.X(), v), Precision::Confusion());
  TopoDS_Edge degenerate;
  b.MakeEdge(degenerate);
  const gp_Pnt2d from(round->start.X() + turn, v);
  b.UpdateEdge(degenerate, new Geom2d_Line(from, gp_Dir2d(turn > 0 ? -1 : 1, 0)), face, Precision::Confusion());
  b.Degenerated(degenerate, Standard_True);
  b.Range(degenerate, 0, period);
  b.Add(degenerate, apex.Oriented(TopAbs_FORWARD));
  b.Add(degenerate, apex.Oriented(TopAbs_REVERSED));
  TopoDS_Wire wire;
  b.MakeWire(wire);
  b.Add(wire, degenerate);
  TopoDS_Face whole = TopoDS::Face(face.EmptyCopied());
  for (TopoDS_Iterator w(face); w.More(); w.Next()) b.Add(whole, w.Value());
  b.Add(whole, wire);
  const TopoDS_Face fixed = Fix(c, whole);
  GProp_GProps area;
  BRepGProp::SurfaceProperties(fixed, area);
  return area.Mass() > 0 ? fixed : face;
}

bool MakeFace(Context& c, KOVIExchangeFace* face, int sense, TopoDS_Face& out, std::string& reason) {
  KOVIExchangeSurface_var surface = face->GetSurface();
  if (!surface) return reason = "the face has no surface", false;
  // A triangulated face: its triangles hold its bounds and its sense.
  if (KOVIExchangeMeshSurface_var mesh{surface}) {
    if (!MeshSurfaceFace(mesh.get(), sense < 0, c.meshEdges, out, reason)) return false;
    ++c.built["face"];
    ++c.built["mesh_surface"];
    return true;
  }
  Builder::Surface built = Builder::BuildSurface(surface.get(), reason);
  if (built.basis.IsNull()) return false;
  // Asked after the surface, which may change the answer. On a surface of revolution the import answers for one
  // whose parameters run the other way than the file's; this modeller's run as the file's.
  const bool reversed = (face->IsParamReversed() != 0) != (built.kind == "revolution");
  BRep_Builder b;
  TopoDS_Face f;
  b.MakeFace(f, built.basis, Precision::Confusion());
  int wires = 0;
  if (KOVListValKOVIExchangeLoop_var* loops = face->EnumLoops())
    for (const KOVIExchangeLoop_var& loop : *loops) {
      KOVListValKOVIExchangeEdgeUse_var* uses = loop ? loop->EnumEdgeUses() : nullptr;
      if (!uses || uses->IsEmpty()) continue;
      TopoDS_Wire wire;
      b.MakeWire(wire);
      for (const KOVIExchangeEdgeUse_var& use : *uses) {
        KOVIExchangeEdge_var edge = use ? use->GetEdge() : KOVIExchangeEdge_var();
        if (!edge) return reason = "loop #" + std::to_string(IdOf(loop.get())) + " has a use without edge", false;
        const EdgeEntry& entry = Edge(c, edge.get());
        if (entry.edge.IsNull()) return reason = "edge #" + std::to_string(IdOf(edge.get())) + ": " + entry.reason, false;
        const bool along = entry.reversed == (use->GetOrientation() != 0);
        b.Add(wire, along ? entry.edge : TopoDS::Edge(entry.edge.Reversed()));
      }
      if (reversed) wire.Reverse();
      b.Add(f, wire);
      ++wires;
    }
  if (!wires) return reason = "the face has no loop of edges", false;
  out = WithApex(c, Fix(c, f), built.basis);
  if (reversed) out.Reverse();
  if (sense < 0) out.Reverse();
  // Bounds that run against the face enclose the rest of its surface, which measures negative: never summed.
  GProp_GProps measured;
  BRepGProp::SurfaceProperties(out, measured);
  if (measured.Mass() < 0) return reason = "its computed area is negative (" + Number(measured.Mass()) + " mm²)", false;
  ++c.built["face"];
  ++c.built[built.kind];
  return true;
}

// The fixer may split an edge in one face and not in its neighbour: their bounds still meet, within the largest
// tolerance the shell's edges and vertices took.
bool NoFreeBounds(const TopoDS_Shell& shell) {
  double tolerance = Precision::Confusion();
  for (TopExp_Explorer e(shell, TopAbs_VERTEX); e.More(); e.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Vertex(e.Current())));
  for (TopExp_Explorer e(shell, TopAbs_EDGE); e.More(); e.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Edge(e.Current())));
  ShapeAnalysis_FreeBounds bounds(shell, tolerance * 2, Standard_False, Standard_False);
  return TopoDS_Iterator(bounds.GetClosedWires()).More() == Standard_False &&
         TopoDS_Iterator(bounds.GetOpenWires()).More() == Standard_False;
}

// Builds the faces of a shell that can be built; the others go to failures.
TopoDS_Shell MakeShell(Context& c, KOVIExchangeShell* shell, std::vector<Failure>& failures, size_t& faces,
                       bool& closes) {
  BRep_Builder b;
  TopoDS_Shell out;
  b.MakeShell(out);
  MeshEdges meshEdges;
  c.meshEdges = &meshEdges;
  std::string reason;
  const size_t failed = failures.size();
  bool missing = false;
  const bool read = Guarded(
      [&] {
        KOVRawCollint* orientations = nullptr;
        shell->GetFaceOrientations(&orientations);
        KOVListValKOVIExchangeFace_var* list = shell->EnumFaces();
        if (!list) return true;
        for (int k = 1; k <= list->Size(); ++k) {
          KOVIExchangeFace* face = (*list)[k].get();
          if (!face) {
            missing = true;
            continue;
          }
          const int sense = orientations && k <= orientations->Size() ? (*orientations)[k] : 1;
          TopoDS_Face built;
          std::string why;
          if (Guarded([&] { return MakeFace(c, face, sense, built, why); }, why)) {
            b.Add(out, built);
            ++faces;
          } else {
            failures.push_back({IdOf(face), "face", why});
          }
        }
        return true;
      },
      reason);
  if (!read) failures.push_back({IdOf(shell), "shell", reason});
  c.meshEdges = nullptr;
  out = TopoDS::Shell(c.reshape->Apply(out));
  // A shell that lacks a face is open: the search for bounds that meet, which sews the shell and grows with its
  // free edges, is left to shells whose every face was built.
  const bool whole = read && !missing && failures.size() == failed;
  closes = whole && (BRep_Tool::IsClosed(out) || NoFreeBounds(out)) && meshEdges.Closed();
  out.Closed(closes);
  if (shell->GetOrientation() == 0) out.Reverse();
  ++c.built["shell"];
  return out;
}

// However small its share of the diagonal, the validation check lets a box be this far off.
constexpr double kBoxCheckDistance = 0.35;

// The largest distance between the like corners of two boxes, as the validation check measures boxes.
double CornerDistance(const Bnd_Box& a, const Bnd_Box& b) {
  double p[6], q[6];
  a.Get(p[0], p[1], p[2], p[3], p[4], p[5]);
  b.Get(q[0], q[1], q[2], q[3], q[4], q[5]);
  const auto distance = [&](int k) {
    return gp_Pnt(p[k], p[k + 1], p[k + 2]).Distance(gp_Pnt(q[k], q[k + 1], q[k + 2]));
  };
  return std::max(distance(0), distance(3));
}

// The plain box of the geometry (with the shape's tolerances) holds the shape and the box of its vertices lies in
// it: when the two are closer than a tenth of what the validation check lets through, the plain box answers as
// well as the optimal one, whose optimiser costs most of the measure (on tori above all). Otherwise, or for a
// shape without vertices (a sphere), the optimal box.
Bnd_Box BoxOf(const TopoDS_Shape& shape) {
  Bnd_Box plain;
  // Exact faces carry no triangles here: only triangulated faces are boxed by theirs.
  BRepBndLib::Add(shape, plain, Standard_True);
  if (plain.IsVoid()) return plain;
  Bnd_Box vertices;
  for (TopExp_Explorer e(shape, TopAbs_VERTEX); e.More(); e.Next())
    vertices.Add(BRep_Tool::Pnt(TopoDS::Vertex(e.Current())));
  if (!vertices.IsVoid()) {
    double tolerances[4] = {0.1, 0, 0, 0};  // per cent of the diagonal
    if (const KOVStepOptions* options = KOVStepOptions::GetCurrentOptions()) options->GetGVPTolerances(tolerances);
    // The check refuses a box only beyond both its distance and its share of the diagonal.
    const double allowed = std::max(kBoxCheckDistance, tolerances[0] / 100.0 * std::sqrt(vertices.SquareExtent()));
    if (CornerDistance(plain, vertices) <= allowed / 10.0) return plain;
  }
  Bnd_Box optimal;
  BRepBndLib::AddOptimal(shape, optimal, Standard_True, Standard_False);
  return optimal;
}

// The relative error the adaptive integration of a face's volume and area is let to reach.
constexpr double kIntegrationError = 1e-9;

// A face on a B-spline surface, or bounded by curves the fixer approximated in the surface's parameters: the plain
// integration's fixed points miss parts in ten thousand of it. A shape holding one is integrated adaptively; the
// others keep the plain integration, exact on them, where the adaptive one may stop early (on swept surfaces). Faces
// of triangles alone have no surface: neither.
bool Freeform(const TopoDS_Face& face) {
  TopLoc_Location location;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  if (surface.IsNull()) return false;
  if (Handle(Geom_RectangularTrimmedSurface) trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface))
    surface = trimmed->BasisSurface();
  if (surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || surface->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
    return true;
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
    double first = 0, last = 0;
    Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last);
    if (Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve))
      curve = trimmed->BasisCurve();
    if (!curve.IsNull() &&
        (curve->IsKind(STANDARD_TYPE(Geom2d_BSplineCurve)) || curve->IsKind(STANDARD_TYPE(Geom2d_BezierCurve))))
      return true;
  }
  return false;
}

KOVHostModeller::Properties Measure(const TopoDS_Shape& shape) {
  KOVHostModeller::Properties p;
  GProp_GProps volume, surface;
  bool freeform = false;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More() && !freeform; e.Next())
    freeform = Freeform(TopoDS::Face(e.Current()));
  if (freeform) {
    BRepGProp::VolumeProperties(shape, volume, kIntegrationError);
    BRepGProp::SurfaceProperties(shape, surface, kIntegrationError);
  } else {
    BRepGProp::VolumeProperties(shape, volume);
    BRepGProp::SurfaceProperties(shape, surface);
  }
  p.volume = volume.Mass();
  p.area = surface.Mass();
  const gp_Pnt centre = volume.CentreOfMass(), middle = surface.CentreOfMass();
  p.centroid = {centre.X(), centre.Y(), centre.Z()};
  p.surfaceCentroid = {middle.X(), middle.Y(), middle.Z()};
  const Bnd_Box box = BoxOf(shape);
  if (!box.IsVoid()) {
    p.hasBox = true;
    box.Get(p.box[0], p.box[1], p.box[2], p.box[3], p.box[4], p.box[5]);
  }
  return p;
}

// A solid whose computed volume is negative is reported and left out of its part's sums.
void RefuseNegative(KOVHostModeller::Solid& solid) {
  if (solid.properties.volume < 0)
    solid.failures.push_back(
        {solid.id, "solid", "its computed volume is negative (" + Number(solid.properties.volume) + " mm³)"});
}

bool Summed(const KOVHostModeller::Solid& solid) { return solid.properties.volume >= 0 && solid.properties.area >= 0; }

bool FacesAllMesh(const TopoDS_Shape& shape) {
  TopLoc_Location location;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    if (!BRep_Tool::Surface(TopoDS::Face(e.Current()), location).IsNull()) return false;
  return true;
}

void AddSheet(Context& c, int id, const std::string& kind, const TopoDS_Shape& shape) {
  KOVHostModeller::Sheet sheet{id, kind, Measure(shape)};
  sheet.properties.volume = 0;
  sheet.properties.centroid = {0, 0, 0};
  c.sheets.push_back(sheet);
}

KOVHostModeller::Solid MakeSolid(Context& c, KOVIExchangeVolume* volume) {
  KOVHostModeller::Solid out;
  out.id = IdOf(volume);
  out.name = NameOf(volume);
  BRep_Builder b;
  TopoDS_Solid solid;
  b.MakeSolid(solid);
  std::string reason;
  const bool read = Guarded(
      [&] {
        if (KOVListValKOVIExchangeShell_var* shells = volume->EnumShells())
          for (const KOVIExchangeShell_var& shell : *shells) {
            if (!shell) continue;
            bool closes = false;
            b.Add(solid, MakeShell(c, shell.get(), out.failures, out.faces, closes));
            if (!closes) out.openShells.push_back(IdOf(shell.get()));
          }
        out.tessellated = c.built.count("mesh_surface") && out.faces > 0 && FacesAllMesh(solid);
        return true;
      },
      reason);
  if (!read) out.failures.push_back({out.id, "solid", reason});
  if (!Guarded(
          [&] {
            out.properties = Measure(solid);
            return true;
          },
          reason))
    out.failures.push_back({out.id, "solid", "properties: " + reason});
  RefuseNegative(out);
  ++c.built["solid"];
  return out;
}

// A face whose bounds the shape fixer has given their curves on the surface; wires keep their sense.
TopoDS_Face Fixed(const TopoDS_Face& face) {
  ShapeFix_Face fix(face);
  fix.FixOrientationMode() = 0;
  fix.FixPeriodicDegeneratedMode() = 0;
  fix.Perform();
  return fix.Face();
}

// A curve-bounded surface as a face of its basis surface: the outer boundary first, then the inner ones, each of
// its segments in order and sense.
bool CurveBoundedFace(Context& c, KOVIExchangeTrimmedSurface* bounded, TopoDS_Face& out, std::string& reason) {
  KOVIExchangeSurface_var basis = bounded->GetSurface();
  if (!basis) return reason = "the curve-bounded surface has no basis surface", false;
  Builder::Surface surface = Builder::BuildSurface(basis.get(), reason);
  if (surface.basis.IsNull()) return false;
  KOVListValKOVIExchangeLoop_var* loops = bounded->EnumLoops();
  if (!loops || loops->IsEmpty()) return reason = "the curve-bounded surface has no boundary", false;
  BRep_Builder b;
  TopoDS_Face f;
  b.MakeFace(f, surface.basis, Precision::Confusion());
  for (const KOVIExchangeLoop_var& loop : *loops) {
    const std::string where = "boundary #" + std::to_string(IdOf(loop.get()));
    KOVListValKOVIExchangeEdge_var* edges = loop ? loop->EnumEdges() : nullptr;
    if (!edges || edges->IsEmpty()) return reason = where + " has no segment", false;
    BRepBuilderAPI_MakeWire wire;
    for (const KOVIExchangeEdge_var& edge : *edges) {
      KOVIExchangeCurve_var curve = edge ? edge->GetCurve() : KOVIExchangeCurve_var();
      const std::string segment = where + ", segment #" + std::to_string(IdOf(edge.get()));
      if (!curve) return reason = segment + " has no curve", false;
      std::string why;
      Handle(Geom_Curve) piece = Builder::Bounded(Builder::BuildCurve(curve.get(), why));
      if (piece.IsNull() || Precision::IsInfinite(piece->FirstParameter()) ||
          Precision::IsInfinite(piece->LastParameter()))
        return reason = segment + ": " + (why.empty() ? "the curve bounds no piece" : why), false;
      if (edge->IsReversed()) piece = piece->Reversed();
      BRepBuilderAPI_MakeEdge made(piece);
      if (!made.IsDone()) return reason = segment + ": the modeller makes no edge of it", false;
      wire.Add(made.Edge());
      if (!wire.IsDone()) return reason = segment + " does not meet the segment before it", false;
    }
    if (!wire.Wire().Closed() && !BRep_Tool::IsClosed(wire.Wire())) return reason = where + " does not close", false;
    // The outer boundary runs about the surface's normal, the others against it: each alone must bound an
    // area of that sign.
    TopoDS_Wire bound = wire.Wire();
    TopoDS_Face alone;
    b.MakeFace(alone, surface.basis, Precision::Confusion());
    b.Add(alone, bound);
    GProp_GProps area;
    BRepGProp::SurfaceProperties(Fixed(alone), area);
    const bool outer = f.NbChildren() == 0;
    if ((area.Mass() < 0) == outer) bound.Reverse();
    b.Add(f, bound);
  }
  out = Fixed(f);
  ++c.built["face"];
  return true;
}

// Builds an element outside the solids; false with the reason when it cannot be.
bool MakeElement(Context& c, KOVBaseUnknown* element, std::string& kind, std::string& reason) {
  KOVBaseUnknown_var handle(element);
  if (KOVIExchangeShell_var shell = handle) {
    kind = "shell";
    std::vector<Failure> failures;
    size_t faces = 0;
    bool closes = false;
    const TopoDS_Shell built = MakeShell(c, shell.get(), failures, faces, closes);
    if (faces) AddSheet(c, IdOf(element), kind, built);
    if (failures.empty()) return true;
    reason = failures.front().kind + " #" + std::to_string(failures.front().id) + ": " + failures.front().reason;
    return false;
  }
  if (KOVIExchangeFace_var face = handle) {
    kind = "face";
    TopoDS_Face built;
    if (!MakeFace(c, face.get(), 1, built, reason)) return false;
    AddSheet(c, IdOf(element), kind, built);
    return true;
  }
  if (KOVIExchangeEdge_var edge = handle) {
    kind = "edge";
    const EdgeEntry& entry = Edge(c, edge.get());
    reason = entry.reason;
    return !entry.edge.IsNull();
  }
  if (KOVIExchangeVertex_var vertex = handle) {
    kind = "vertex";
    TopoDS_Vertex built;
    return Vertex(c, vertex.get(), built, reason);
  }
  if (KOVIExchangePoint_var point = handle) {
    kind = "point";
    double p[3] = {0, 0, 0};
    if (point->GetPointData(p) != S_OK) return reason = "the point gave no data", false;
    ++c.built["point"];
    return true;
  }
  // A composite curve answers its segments, not the curve interface.
  if (KOVIExchangeCurve_var(handle) || KOVIExchangeCompositeCurve_var(handle)) {
    kind = "curve";
    Builder::Curve built = Builder::BuildCurve(element, reason);
    if (built.basis.IsNull()) return false;
    if (Builder::Bounded(built).IsNull()) return reason = "the relimitation bounds no piece of the " + built.kind, false;
    ++c.built[built.kind];
    return true;
  }
  if (KOVIExchangeMeshSurface_var mesh = handle) {
    kind = "surface";
    TopoDS_Face built;
    if (!MeshSurfaceFace(mesh.get(), false, nullptr, built, reason)) return false;
    ++c.built["mesh_surface"];
    AddSheet(c, IdOf(element), "mesh_surface", built);
    return true;
  }
  if (KOVIExchangeTrimmedSurface_var bounded = handle) {
    kind = "surface";
    TopoDS_Face built;
    if (!CurveBoundedFace(c, bounded.get(), built, reason)) return false;
    ++c.built["curve_bounded_surface"];
    AddSheet(c, IdOf(element), "curve_bounded_surface", built);
    return true;
  }
  if (KOVIExchangeSurface_var surface = handle) {
    kind = "surface";
    Builder::Surface built = Builder::BuildSurface(surface.get(), reason);
    if (built.basis.IsNull()) return false;
    Builder::Bounded(built);
    ++c.built[built.kind];
    return true;
  }
  return true;
}

// Measures the part over its solids: the exact ones, or the tessellated ones when it has no exact solid.
void Sum(KOVHostModeller::Part& part) {
  using Properties = KOVHostModeller::Properties;
  const bool exact = std::any_of(part.solids.begin(), part.solids.end(),
                                 [](const KOVHostModeller::Solid& s) { return !s.tessellated; });
  Properties total;
  double weighted[3] = {0, 0, 0}, spread[3] = {0, 0, 0};
  for (const KOVHostModeller::Solid& s : part.solids) {
    if ((exact && s.tessellated) || !Summed(s)) continue;
    const Properties& p = s.properties;
    total.volume += p.volume;
    total.area += p.area;
    for (int i = 0; i < 3; ++i) {
      weighted[i] += p.volume * p.centroid[i];
      spread[i] += p.area * p.surfaceCentroid[i];
    }
    if (!p.hasBox) continue;
    if (!total.hasBox) {
      total.box = p.box;
    } else {
      for (int i = 0; i < 3; ++i) {
        total.box[i] = std::min(total.box[i], p.box[i]);
        total.box[i + 3] = std::max(total.box[i + 3], p.box[i + 3]);
      }
    }
    total.hasBox = true;
  }
  for (int i = 0; i < 3; ++i) {
    if (total.volume != 0.0) total.centroid[i] = weighted[i] / total.volume;
    if (total.area != 0.0) total.surfaceCentroid[i] = spread[i] / total.area;
  }
  part.properties = total;
}

// --- the tessellated representation ------------------------------------------------------------------------------

using Tess = KOVIExchangeTessellatedRepresentation;

// Deeper trees are not made by any tessellated representation; the bound keeps a hostile file from the stack.
constexpr int kMaxTessDepth = 64;

struct TessBuild {
  Tess* tess;
  KOVHostModeller::Part& part;
};

// The faces one solid or shell of the representation gathers.
struct TessGather {
  TopoDS_Shell shell;
  size_t faces = 0;
  std::vector<Failure> failures;
  MeshEdges edges;
};

int TessId(Tess* tess, const void* node) {
  KOVUnicodeString text;
  tess->GetNodeId(node, text);
  const std::string id = text.str();
  char* end = nullptr;
  const long value = std::strtol(id.c_str(), &end, 10);
  return end && *end == '\0' && value > 0 && value <= 0x7fffffff ? static_cast<int>(value) : 0;
}

// A placement's axes and origin as the modeller's displacement. The axes are the file's direction ratios: the
// reference direction is made normal to the axis and both unit; false when they give no placement.
bool TessPlacement(const float (&axes)[9], const float (&origin)[3], gp_Trsf& out) {
  std::string reason;
  return Guarded(
      [&] {
        const gp_Ax3 placed(gp_Pnt(origin[0], origin[1], origin[2]), gp_Dir(axes[6], axes[7], axes[8]),
                            gp_Dir(axes[0], axes[1], axes[2]));
        out.SetDisplacement(gp_Ax3(), placed);
        return true;
      },
      reason);
}

// The triangles of a leaf face: those listed, then the strips (every other one turned so that all keep the
// strip's sense), then the fans. Indices are offsets of a point's x into the points.
bool TessFace(Tess* tess, const void* node, const gp_Trsf& place, MeshEdges* edges, TopoDS_Face& out,
              std::string& reason) {
  Tess::Face f;
  if (tess->GetNodeFace(node, f) != S_OK || f.nPoints < 1 || !f.points)
    return reason = "the face gave no points", false;
  std::vector<gp_Pnt> points;
  points.reserve(static_cast<size_t>(f.nPoints));
  for (int i = 0; i < f.nPoints; ++i) {
    const float* p = f.points + 3 * static_cast<ptrdiff_t>(i);
    points.push_back(gp_Pnt(p[0], p[1], p[2]).Transformed(place));
  }
  bool valid = true;
  auto at = [&](int offset) {
    if (offset < 0 || offset % 3 != 0 || offset / 3 >= f.nPoints) valid = false;
    return offset / 3;
  };
  std::vector<Triangle> triangles;
  if (f.nTriangles > 0 && !f.triangles) return reason = "the face gave no triangle indices", false;
  for (int k = 0; k < f.nTriangles; ++k) {
    const int* t = f.triangles + 3 * static_cast<ptrdiff_t>(k);
    triangles.push_back({at(t[0]), at(t[1]), at(t[2])});
  }
  const struct {
    int count;
    const int* indices;
    const int* lengths;
    bool fan;
  } lists[] = {{f.nStrips, f.strips, f.stripLengths, false}, {f.nFans, f.fans, f.fanLengths, true}};
  for (const auto& list : lists) {
    if (list.count > 0 && !list.lengths) return reason = "the face gave no strip or fan lengths", false;
    const int* next = list.indices;
    for (int s = 0; s < list.count; ++s) {
      const int n = list.lengths[s];
      if (n <= 0) continue;
      if (!next) return reason = "the face gave no strip or fan indices", false;
      for (int t = 0; t + 2 < n; ++t) {
        if (list.fan)
          triangles.push_back({at(next[0]), at(next[t + 1]), at(next[t + 2])});
        else if (t % 2 == 0)
          triangles.push_back({at(next[t]), at(next[t + 1]), at(next[t + 2])});
        else
          triangles.push_back({at(next[t]), at(next[t + 2]), at(next[t + 1])});
      }
      next += n;
    }
  }
  if (!valid) return reason = "a triangle names a point the face does not have", false;
  return TriangleFace(points, std::move(triangles), false, edges, out, reason);
}

// Walks one node in the order the representation expects (kind, placement, children, then type and geometry).
// A solid or shell gathers the faces below it; a set that is its own child is read as a leaf once.
void TessNode(TessBuild& b, const void* node, int depth, const gp_Trsf& parent, TessGather* into) {
  Tess* tess = b.tess;
  std::map<std::string, size_t>& built = b.part.built;
  int kind = 0;
  tess->GetNodeKind(node, kind);
  gp_Trsf place = parent;
  float axes[9] = {}, origin[3] = {};
  gp_Trsf own;
  if (tess->GetNodePlacement(node, axes, origin) == S_OK && TessPlacement(axes, origin, own)) place = parent * own;
  int count = 0;
  tess->GetNbChildren(node, count);
  std::vector<const void*> children;
  for (int i = 0; i < count; ++i) {
    const void* child = nullptr;
    if (tess->GetChild(node, i, child) == S_OK && child) children.push_back(child);
  }
  std::optional<TessGather> gather;
  if (!into && (kind == 2 || kind == 3 || kind == 4)) {
    gather.emplace();
    BRep_Builder().MakeShell(gather->shell);
    into = &*gather;
  }
  // Read as its own child once, below every bound, so that a set answering itself again ends there.
  for (const void* child : children) {
    if (child == node && depth <= kMaxTessDepth)
      TessNode(b, child, kMaxTessDepth + 1, place, into);
    else if (child != node && depth < kMaxTessDepth)
      TessNode(b, child, depth + 1, place, into);
  }
  int type = 11;
  tess->GetNodeType(node, type);
  if (kind == 6 && type >= 1 && type <= 5) {
    TopoDS_Face face;
    std::string reason;
    if (Guarded([&] { return TessFace(tess, node, place, into ? &into->edges : nullptr, face, reason); }, reason)) {
      ++built["face"];
      if (into) {
        BRep_Builder().Add(into->shell, face);
        ++into->faces;
      }
    } else {
      (into ? into->failures : b.part.failures).push_back({TessId(tess, node), "face", reason});
    }
  }
  if (!gather || (!gather->faces && gather->failures.empty())) return;
  const bool closes = gather->edges.Closed();
  gather->shell.Closed(closes);
  if (kind != 2) {
    ++built["shell"];
    for (Failure& f : gather->failures) b.part.failures.push_back(std::move(f));
    std::string reason;
    KOVHostModeller::Sheet sheet{TessId(tess, node), "shell", {}};
    if (gather->faces && Guarded(
                             [&] {
                               sheet.properties = Measure(gather->shell);
                               return true;
                             },
                             reason)) {
      sheet.properties.volume = 0;
      sheet.properties.centroid = {0, 0, 0};
      b.part.sheets.push_back(sheet);
    }
    return;
  }
  KOVHostModeller::Solid solid;
  solid.id = TessId(tess, node);
  solid.tessellated = true;
  solid.faces = gather->faces;
  solid.failures = std::move(gather->failures);
  if (!closes) solid.openShells.push_back(solid.id);
  TopoDS_Solid shape;
  BRep_Builder().MakeSolid(shape);
  BRep_Builder().Add(shape, gather->shell);
  std::string reason;
  if (!Guarded(
          [&] {
            solid.properties = Measure(shape);
            return true;
          },
          reason))
    solid.failures.push_back({solid.id, "solid", "properties: " + reason});
  RefuseNegative(solid);
  ++built["shell"];
  ++built["solid"];
  b.part.solids.push_back(std::move(solid));
}

}  // namespace

size_t KOVHostModeller::Part::FailedFaces() const {
  size_t n = 0;
  for (const Solid& s : solids)
    n += static_cast<size_t>(std::count_if(s.failures.begin(), s.failures.end(),
                                           [](const Failure& f) { return f.kind == "face"; }));
  return n;
}

KOVDXGvp KOVHostModeller::Part::Gvp() const {
  KOVDXGvp gvp;
  if (solids.empty()) return gvp;
  gvp.SetVolume(properties.volume);
  gvp.SetArea(properties.area);
  gvp.SetCentroid(properties.centroid.data());
  if (properties.hasBox) gvp.SetBoundingBox(properties.box.data());
  return gvp;
}

KOVHostModeller::Part KOVHostModeller::Build(KOVIExchangeBoundaryRepresentation* representation) {
  Part part;
  KOVListValKOVBaseUnknown_var* list = representation ? representation->GetListOfElements() : nullptr;
  if (!list) return part;
  Context c;
  // An element that is an item of two representations is listed once for each: it is built and measured once.
  std::set<int> seen;
  for (const KOVBaseUnknown_var& element : *list) {
    if (!element) continue;
    if (const int id = IdOf(element.get()); id && !seen.insert(id).second) continue;
    if (KOVIExchangeVolume_var volume{element}) {
      part.solids.push_back(MakeSolid(c, volume.get()));
      continue;
    }
    std::string kind, reason;
    if (!Guarded([&] { return MakeElement(c, element.get(), kind, reason); }, reason))
      part.failures.push_back({IdOf(element.get()), kind.empty() ? "element" : kind, reason});
  }
  part.built = std::move(c.built);
  part.sheets = std::move(c.sheets);
  Sum(part);
  return part;
}

KOVHostModeller::Part KOVHostModeller::Build(KOVIExchangeTessellatedRepresentation* representation) {
  Part part;
  int count = 0;
  if (!representation || representation->GetNbRepresentations(count) != S_OK) return part;
  TessBuild b{representation, part};
  for (int i = 0; i < count; ++i) {
    const void* root = nullptr;
    if (representation->GetRepresentationNode(i, root) == S_OK && root) TessNode(b, root, 0, gp_Trsf(), nullptr);
  }
  Sum(part);
  return part;
}

void KOVHostModeller::Merge(Part& part, Part&& other) {
  for (Solid& s : other.solids) part.solids.push_back(std::move(s));
  for (Failure& f : other.failures) part.failures.push_back(std::move(f));
  for (Sheet& s : other.sheets) part.sheets.push_back(std::move(s));
  for (const auto& [kind, n] : other.built) part.built[kind] += n;
  Sum(part);
}
