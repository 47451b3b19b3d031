// KOVHostModeller: vertices, edges, faces, shells and solids built from the topology interfaces, then measured.
//
// Orientation follows what the import answers, not what the geometry suggests: an edge is built along its curve
// and used against it when the edge is reversed or its use is; a face's loops come in the face's sense, so a face
// whose parametrisation runs against it gets its loops reversed inside and is itself reversed; a face of
// orientation -1 in its shell, and every face of a shell of orientation 0, are reversed again. Edges and vertices
// are built once per representation, by id, so that the faces of a shell share them. The import gives no curves in
// the surfaces' parameters: the shape-healing wire fixer computes them (and the seams and degenerate edges that
// closed surfaces need), with its guess of wire orientation switched off.
#include "KOVHostModeller.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>

#include "KOVError.h"
#include "KOVHostGeometryBuilder.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangeCurve.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeEdgeUse.h"
#include "KOVIExchangeFace.h"
#include "KOVIExchangeLoop.h"
#include "KOVIExchangePoint.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangeShell.h"
#include "KOVIExchangeSurface.h"
#include "KOVIExchangeVertex.h"
#include "KOVIExchangeVolume.h"

namespace {

using Builder = KOVHostGeometryBuilder;
using Failure = KOVHostModeller::Failure;

struct EdgeEntry {
  TopoDS_Edge edge;  // along its curve; null when it could not be built
  bool reversed = false;
  std::string reason;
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

bool MakeFace(Context& c, KOVIExchangeFace* face, int sense, TopoDS_Face& out, std::string& reason) {
  KOVIExchangeSurface_var surface = face->GetSurface();
  if (!surface) return reason = "the face has no surface", false;
  Builder::Surface built = Builder::BuildSurface(surface.get(), reason);
  if (built.basis.IsNull()) return false;
  // Asked after the surface, which may change the answer.
  const bool reversed = face->IsParamReversed() != 0;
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
  ShapeFix_Face fix(f);
  fix.SetContext(c.reshape);
  fix.FixOrientationMode() = 0;
  // That fix reads past its data on some faces of this modeller's release; the wire fixer's degenerate edges suffice.
  fix.FixPeriodicDegeneratedMode() = 0;
  fix.Perform();
  out = fix.Face();
  if (reversed) out.Reverse();
  if (sense < 0) out.Reverse();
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
  std::string reason;
  const bool read = Guarded(
      [&] {
        KOVRawCollint* orientations = nullptr;
        shell->GetFaceOrientations(&orientations);
        KOVListValKOVIExchangeFace_var* list = shell->EnumFaces();
        if (!list) return true;
        for (int k = 1; k <= list->Size(); ++k) {
          KOVIExchangeFace* face = (*list)[k].get();
          if (!face) continue;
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
  out = TopoDS::Shell(c.reshape->Apply(out));
  closes = BRep_Tool::IsClosed(out) || NoFreeBounds(out);
  out.Closed(closes);
  if (shell->GetOrientation() == 0) out.Reverse();
  ++c.built["shell"];
  return out;
}

KOVHostModeller::Properties Measure(const TopoDS_Shape& shape) {
  KOVHostModeller::Properties p;
  GProp_GProps volume, surface;
  BRepGProp::VolumeProperties(shape, volume);
  BRepGProp::SurfaceProperties(shape, surface);
  p.volume = volume.Mass();
  p.area = surface.Mass();
  const gp_Pnt centre = volume.CentreOfMass();
  p.centroid = {centre.X(), centre.Y(), centre.Z()};
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
  if (!box.IsVoid()) {
    p.hasBox = true;
    box.Get(p.box[0], p.box[1], p.box[2], p.box[3], p.box[4], p.box[5]);
  }
  return p;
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
  ++c.built["solid"];
  return out;
}

// Builds an element outside the solids; false with the reason when it cannot be.
bool MakeElement(Context& c, KOVBaseUnknown* element, std::string& kind, std::string& reason) {
  KOVBaseUnknown_var handle(element);
  if (KOVIExchangeShell_var shell = handle) {
    kind = "shell";
    std::vector<Failure> failures;
    size_t faces = 0;
    bool closes = false;
    MakeShell(c, shell.get(), failures, faces, closes);
    if (failures.empty()) return true;
    reason = failures.front().kind + " #" + std::to_string(failures.front().id) + ": " + failures.front().reason;
    return false;
  }
  if (KOVIExchangeFace_var face = handle) {
    kind = "face";
    TopoDS_Face built;
    return MakeFace(c, face.get(), 1, built, reason);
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
  if (KOVIExchangeCurve_var curve = handle) {
    kind = "curve";
    Builder::Curve built = Builder::BuildCurve(curve.get(), reason);
    if (built.basis.IsNull()) return false;
    if (Builder::Bounded(built).IsNull()) return reason = "the relimitation bounds no piece of the " + built.kind, false;
    ++c.built[built.kind];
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
  double weighted[3] = {0, 0, 0};
  for (const KOVBaseUnknown_var& element : *list) {
    if (!element) continue;
    if (KOVIExchangeVolume_var volume{element}) {
      part.solids.push_back(MakeSolid(c, volume.get()));
      const Properties& p = part.solids.back().properties;
      part.properties.volume += p.volume;
      part.properties.area += p.area;
      for (int i = 0; i < 3; ++i) weighted[i] += p.volume * p.centroid[i];
      if (p.hasBox) {
        if (!part.properties.hasBox) {
          part.properties.box = p.box;
        } else {
          for (int i = 0; i < 3; ++i) {
            part.properties.box[i] = std::min(part.properties.box[i], p.box[i]);
            part.properties.box[i + 3] = std::max(part.properties.box[i + 3], p.box[i + 3]);
          }
        }
        part.properties.hasBox = true;
      }
      continue;
    }
    std::string kind, reason;
    if (!Guarded([&] { return MakeElement(c, element.get(), kind, reason); }, reason))
      part.failures.push_back({IdOf(element.get()), kind.empty() ? "element" : kind, reason});
  }
  if (part.properties.volume != 0.0)
    for (int i = 0; i < 3; ++i) part.properties.centroid[i] = weighted[i] / part.properties.volume;
  part.built = std::move(c.built);
  return part;
}
