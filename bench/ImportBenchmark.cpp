// Import benchmark: the whole import of a Part 21 file through the input document, with a host walk that visits
// every solid, shell, face, loop, edge use, edge and vertex and discards them; prints time, MB/s and peak memory.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_set>

#include "KOVComponentRegistry.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangeCircle.h"
#include "KOVIExchangeCylinder.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeEdgeUse.h"
#include "KOVIExchangeFace.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeLine.h"
#include "KOVIExchangeLoop.h"
#include "KOVIExchangePlane.h"
#include "KOVIExchangeProduct.h"
#include "KOVIExchangeProductInstance.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangeShell.h"
#include "KOVIExchangeVertex.h"
#include "KOVIExchangeVolume.h"

namespace {

// The kernel reports VmHWM in kB, hence the factor 1024: "VmHWM: 2048 kB" gives 2097152. The
// result is -1 when the file or the field is not there.
long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6) * 1024;
  return -1;
}

// Counts what it visits on the way from product to part document, solid, shell, face, loop, edge
// use, edge and vertex. Edges and vertices are counted once per representation and products once
// per walk; the other counters rise at each visit. Values read go into sink and are not kept.
struct Walk {
  long solids = 0, shells = 0, faces = 0, loops = 0, uses = 0, edges = 0, vertices = 0;
  std::unordered_set<int> seenEdges, seenVertices;
  double sink = 0;  // keeps the reads from being optimised away

  // An element that yields no property interface keeps id 0, so all such elements count as one in
  // the seen sets.
  static int Id(KOVBaseUnknown* element) {
    int id = 0;
    if (KOVIExchangeProperty_var property{KOVBaseUnknown_var(element)}) property->GetId(id);
    return id;
  }

  // End points are asked of every curve, further data only of lines and circles. Other kinds still
  // count through their end points.
  void Curve(const KOVIExchangeCurve_var& curve) {
    double a[3], b[3], r = 0;
    if (curve->GetEndPoints(a, b) == S_OK) sink += a[0] + b[0];
    if (KOVIExchangeLine_var line = curve) {
      if (line->GetLineData(a, b) == S_OK) sink += a[0];
    } else if (KOVIExchangeCircle_var circle = curve) {
      if (circle->GetCircleData(a, b, &r) == S_OK) sink += r;
    }
  }

  // The null test must come first, because Id needs an element. An insert that finds the id
  // already there ends the visit, so a corner shared by three edges is counted and read once.
  void Vertex(const KOVIExchangeVertex_var& vertex) {
    if (!vertex || !seenVertices.insert(Id(vertex.get())).second) return;
    ++vertices;
    double p[3];
    if (vertex->GetPoint(p) == S_OK) sink += p[0];
  }

  // Curve and vertices are read only on the first visit, while the caller counts each use. A
  // closed box whose faces share edges gives 24 uses but 12 edges and 8 vertices.
  void Edge(const KOVIExchangeEdge_var& edge) {
    if (!edge || !seenEdges.insert(Id(edge.get())).second) return;
    ++edges;
    sink += edge->IsReversed();
    if (KOVIExchangeCurve_var curve = edge->GetCurve()) Curve(curve);
    Vertex(edge->GetStartVertex());
    Vertex(edge->GetEndVertex());
  }

  // The parameter bounds are asked of every surface; axis data only of planes and cylinders. The
  // same support variable receives the output of each call and is not used further.
  void Surface(const KOVIExchangeSurface_var& surface) {
    double a[3], b[3], r = 0, uvMin[2], uvMax[2];
    KOVBaseUnknown_var support;
    if (surface->GetParameterRelimitation(uvMin, uvMax, support) == S_OK) sink += uvMin[0];
    if (KOVIExchangePlane_var plane = surface) {
      if (plane->GetPlaneData(a, b, support) == S_OK) sink += a[0];
    } else if (KOVIExchangeCylinder_var cylinder = surface) {
      if (cylinder->GetCylinderData(a, b, &r, support) == S_OK) sink += r;
    }
  }

  // What a host shows of an object: its colour, layer and visibility.
  void Presentation(KOVBaseUnknown* object) {
    if (KOVIExchangeProperty_var property{KOVBaseUnknown_var(object)}) {
      double r = 0, g = 0, b = 0;
      if (property->GetColor(r, g, b) == S_OK) sink += r + g + b;
      sink += property->GetLayerValue() + property->IsShow();
    }
  }

  // Faces are not checked for repeats: one listed by two shells counts twice. A null loop or edge
  // use list is taken as empty.
  void Face(const KOVIExchangeFace_var& face) {
    ++faces;
    Presentation(face.get());
    if (KOVIExchangeSurface_var surface = face->GetSurface()) Surface(surface);
    sink += face->IsParamReversed();
    if (KOVListValKOVIExchangeLoop_var* list = face->EnumLoops())
      for (const KOVIExchangeLoop_var& loop : *list) {
        ++loops;
        // Read only so that its cost is part of the measured time; the value is not used.
        short outer = 0;
        loop->IsOuter(&outer);
        if (KOVListValKOVIExchangeEdgeUse_var* edgeUses = loop->EnumEdgeUses())
          for (const KOVIExchangeEdgeUse_var& use : *edgeUses) {
            ++uses;
            sink += use->GetOrientation();
            Edge(use->GetEdge());
          }
      }
  }

  // Elements that are not volumes are skipped, so faces or shells outside a solid do not appear in
  // the counts.
  void Representation(KOVIExchangeBoundaryRepresentation* brep) {
    KOVListValKOVBaseUnknown_var* elements = brep->GetListOfElements();
    if (!elements) return;
    for (const KOVBaseUnknown_var& element : *elements) {
      KOVIExchangeVolume_var volume = element;
      if (!volume) continue;
      ++solids;
      if (KOVListValKOVIExchangeShell_var* list = volume->EnumShells())
        for (const KOVIExchangeShell_var& shell : *list) {
          ++shells;
          KOVRawCollint* orientations = nullptr;
          shell->GetFaceOrientations(&orientations);
          if (KOVListValKOVIExchangeFace_var* faceList = shell->EnumFaces())
            for (const KOVIExchangeFace_var& face : *faceList) Face(face);
        }
    }
    // Ids are per file: a part's edges are its own.
    seenEdges.clear();
    seenVertices.clear();
  }

  // When the representation cannot be had, the counters stay as they are and the walk goes on.
  void Document(const KOVIExchangeInputDocument_var& document) {
    KOVIExchangeRepresentation_var rep;
    if (document->GetRepresentation(KOVUnicodeString("BoundaryRepresentation"), rep) != S_OK) return;
    if (KOVIExchangeBoundaryRepresentation_var brep = rep) Representation(brep.get());
  }

  // Unlike the edge and vertex sets, this one is kept for the whole walk, because a product can be
  // reached from several assemblies.
  std::unordered_set<int> seenProducts;
  // Goes depth first, children before the product's own document. The uid is recorded before
  // descending, so a product placed ten times is walked once and a cycle would end. The totals are
  // therefore per distinct product, not per placement.
  void Product(const KOVIExchangeProduct_var& product) {
    int uid = 0;
    product->GetUID(uid);
    if (!seenProducts.insert(uid).second) return;
    KOVListValKOVIExchangeProductInstance_var instances;
    if (SUCCEEDED(product->GetInstanceList(instances)))
      for (const KOVIExchangeProductInstance_var& instance : instances) {
        KOVIExchangeProduct_var child;
        if (instance->GetReferenceProduct(child) == S_OK && child) Product(child);
      }
    KOVIExchangeInputDocument_var part;
    if (product->GetDocument(part) == S_OK && part) {
      Document(part);
      part->Close();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  struct stat st {};
  if (stat(argv[1], &st) != 0) {
    std::fprintf(stderr, "%s: cannot stat\n", argv[1]);
    return 1;
  }
  const double mb = static_cast<double>(st.st_size) / (1024.0 * 1024.0);
  // The clock starts before the component is created, so the time covers creation, reading, the
  // walk and closing.
  const auto start = std::chrono::steady_clock::now();
  Walk walk;
  {
    // The inner block destroys the document, representation and product references before the
    // clock stops, so their release is timed too.
    KOVIExchangeInputDocument_var document;
    if (KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out()) != S_OK || !document ||
        document->Initialize(KOVUnicodeString(argv[1])) != S_OK) {
      std::fprintf(stderr, "%s: cannot open\n", argv[1]);
      return 1;
    }
    KOVIExchangeRepresentation_var rep;
    KOVListValKOVIExchangeProduct_var roots;
    if (document->GetRepresentation(KOVUnicodeString("ProductStructureRepresentation"), rep) == S_OK)
      if (KOVIExchangeProductRepresentation_var structure = rep) structure->GetRootProducts(roots);
    for (const KOVIExchangeProduct_var& root : roots)
      if (root) walk.Product(root);
    // With no solid found through products, for instance when there is no product structure, the
    // file's own document is walked. This has to happen before Close.
    if (walk.solids == 0) walk.Document(document);
    document->Close();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double peak = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
  std::printf("%s: %.1f MB, %.3f s, %.1f MB/s, peak RSS %.1f MB (%.2fx the file); %ld solids, %ld shells, %ld faces, "
              "%ld loops, %ld edge uses, %ld edges, %ld vertices\n",
              argv[1], mb, seconds, mb / seconds, peak, peak / mb, walk.solids, walk.shells, walk.faces, walk.loops,
              walk.uses, walk.edges, walk.vertices);
  // Testing sink makes the summed reads count towards the result, so the compiler cannot drop
  // them. Exit code 3 would need a sum of exactly -1.
  return walk.sink == -1.0 ? 3 : 0;
}
